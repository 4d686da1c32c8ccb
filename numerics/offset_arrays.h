// Vectors, matrices and a three-index tensor whose indices run over a range the caller chooses
// (most often from 1), in the style of Numerical Recipes in C (nrutil), with their release
// functions and the error report of the numerical library.
#pragma once

// Writes "Numerical Recipes run-time error...", the message and "...now exiting to system..." as
// three lines on the standard error stream, and returns.
void report_numeric_error(const char* message);

// Every allocator hands out a handle h with h[lower]..h[upper] usable (contents not initialised),
// from one heap block with a spare element in front of the first usable one; a matrix is a block
// of row pointers over one contiguous data block, rows in order. A failed allocation (no memory,
// an upper bound more than one below the lower, a block beyond 2 GiB, or a matrix or tensor
// without rows or columns) is reported by report_numeric_error with the allocator's message and
// then throws std::bad_alloc, which the worksheet frame shows as #NUM!.
// Each release function frees exactly what its allocator made; the upper bounds are not used.
float* vector(int nl, int nh);
int* ivector(int nl, int nh);
unsigned char* cvector(int nl, int nh);
long* lvector(int nl, int nh);
double* dvector(int nl, int nh);
void vector_free(float* v, int nl, int nh);
void ivector_free(int* v, int nl, int nh);
void cvector_free(unsigned char* v, int nl, int nh);
void lvector_free(long* v, int nl, int nh);
void dvector_free(double* v, int nl, int nh);

// Rows nrl..nrh, columns ncl..nch.
float** matrix(int nrl, int nrh, int ncl, int nch);
double** double_matrix(int nrl, int nrh, int ncl, int nch);
int** int_matrix(int nrl, int nrh, int ncl, int nch);
void matrix_free(float** m, int nrl, int nrh, int ncl, int nch);
void double_matrix_free(double** m, int nrl, int nrh, int ncl, int nch);
void int_matrix_free(int** m, int nrl, int nrh, int ncl, int nch);

// Views: row pointers only, into storage the caller owns. submatrix gives rows
// newrl..newrl + (oldrh - oldrl) over rows oldrl..oldrh of a, column newcl standing for column
// oldcl (oldch is not used); convert_matrix views a contiguous row-by-row block of floats as
// rows nrl..nrh, columns ncl..nch. Releasing a view frees only its row pointers.
float** submatrix(float** a, int oldrl, int oldrh, int oldcl, int oldch, int newrl, int newcl);
float** convert_matrix(float* a, int nrl, int nrh, int ncl, int nch);
void submatrix_free(float** b, int nrl, int nrh, int ncl, int nch);
void convert_matrix_free(float** b, int nrl, int nrh, int ncl, int nch);

// t[i][j][k] for i in nrl..nrh, j in ncl..nch, k in ndl..ndh, contiguous in i, j, k order.
float*** f3tensor(int nrl, int nrh, int ncl, int nch, int ndl, int ndh);
void f3tensor_free(float*** t, int nrl, int nrh, int ncl, int nch, int ndl, int ndh);
