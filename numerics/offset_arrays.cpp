#include "numerics/offset_arrays.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "numerics/report.h"

namespace {

// The library is built for 32-bit processes, where no larger block can succeed; refusing one
// here keeps an absurd index range from exhausting the memory of a 64-bit process.
constexpr std::int64_t kMaxBlockBytes = std::int64_t{1} << 31;

[[noreturn]] void fail(const char* message) {
    report_numeric_error(message);
    throw std::bad_alloc();
}

// A heap block of count elements, or the report and an exception.
template <class T>
T* block_of(std::int64_t count, const char* message) {
    if (count < 1 || count > kMaxBlockBytes / static_cast<std::int64_t>(sizeof(T))) fail(message);
    void* p = std::malloc(static_cast<std::size_t>(count) * sizeof(T));
    if (p == nullptr) fail(message);
    return static_cast<T*>(p);
}

// p moved by n elements. Handles point outside their blocks (by the offset of their lower
// bound), so the move is done on the address rather than by pointer arithmetic.
template <class T>
T* moved(T* p, std::int64_t n) {
    return reinterpret_cast<T*>(reinterpret_cast<std::uintptr_t>(p) +
                                static_cast<std::uintptr_t>(n * static_cast<std::int64_t>(sizeof(T))));
}

std::int64_t extent(int lo, int hi) { return std::int64_t{hi} - lo + 1; }

// a * b for element counts, without overflow: -1 when either is negative, and beyond every
// block size when the product is.
std::int64_t product(std::int64_t a, std::int64_t b) {
    if (a < 0 || b < 0) return -1;
    if (a != 0 && b > kMaxBlockBytes / a) return kMaxBlockBytes + 1;
    return a * b;
}

// The handle of a block whose second element is index lo, and the block behind a handle.
template <class T>
T* handle_of(T* block, int lo) {
    return moved(block, 1 - std::int64_t{lo});
}
template <class T>
void free_handle(T* handle, int lo) {
    std::free(moved(handle, std::int64_t{lo} - 1));
}

template <class T>
T* offset_vector(int nl, int nh, const char* message) {
    return handle_of(block_of<T>(extent(nl, nh) + 1, message), nl);
}

// An uninitialised block of row pointers, handed out so that rows[nrl] is its second pointer.
template <class T>
T** row_block(int nrl, int nrh, const char* message) {
    return handle_of(block_of<T*>(extent(nrl, nrh) + 1, message), nrl);
}

// rows[nrl] = first, and each next row stride elements after the one before.
template <class T>
void aim_rows(T** rows, int nrl, int nrh, T* first, std::int64_t stride) {
    if (nrh < nrl) return;
    rows[nrl] = first;
    for (int i = nrl + 1; i <= nrh; ++i) rows[i] = moved(rows[i - 1], stride);
}

template <class T>
T** offset_matrix(int nrl, int nrh, int ncl, int nch) {
    constexpr const char* kRowsFailure = "allocation failure 1 in matrix()";
    constexpr const char* kDataFailure = "allocation failure 2 in matrix()";
    const std::int64_t nrow = extent(nrl, nrh), ncol = extent(ncl, nch);
    if (nrow < 1) fail(kRowsFailure);  // rows[nrl] holds the data block
    T** rows = row_block<T>(nrl, nrh, kRowsFailure);
    T* data = nullptr;
    try {
        data = block_of<T>(product(nrow, ncol) + 1, kDataFailure);
    } catch (...) {
        free_handle(rows, nrl);
        throw;
    }
    aim_rows(rows, nrl, nrh, handle_of(data, ncl), ncol);
    return rows;
}

template <class T>
void offset_matrix_free(T** m, int nrl, int ncl) {
    free_handle(m[nrl], ncl);
    free_handle(m, nrl);
}

}  // namespace

void report_numeric_error(const char* message) {
    report_message("Numerical Recipes run-time error...\n");
    report_message("%s\n", message);
    report_message("...now exiting to system...\n");
}

float* vector(int nl, int nh) { return offset_vector<float>(nl, nh, "allocation failure in vector()"); }
int* ivector(int nl, int nh) { return offset_vector<int>(nl, nh, "allocation failure in ivector()"); }
unsigned char* cvector(int nl, int nh) {
    return offset_vector<unsigned char>(nl, nh, "allocation failure in cvector()");
}
long* lvector(int nl, int nh) { return offset_vector<long>(nl, nh, "allocation failure in lvector()"); }
double* dvector(int nl, int nh) {
    return offset_vector<double>(nl, nh, "allocation failure in dvector()");
}

void vector_free(float* v, int nl, int) { free_handle(v, nl); }
void ivector_free(int* v, int nl, int) { free_handle(v, nl); }
void cvector_free(unsigned char* v, int nl, int) { free_handle(v, nl); }
void lvector_free(long* v, int nl, int) { free_handle(v, nl); }
void dvector_free(double* v, int nl, int) { free_handle(v, nl); }

float** matrix(int nrl, int nrh, int ncl, int nch) { return offset_matrix<float>(nrl, nrh, ncl, nch); }
double** double_matrix(int nrl, int nrh, int ncl, int nch) {
    return offset_matrix<double>(nrl, nrh, ncl, nch);
}
int** int_matrix(int nrl, int nrh, int ncl, int nch) { return offset_matrix<int>(nrl, nrh, ncl, nch); }

void matrix_free(float** m, int nrl, int, int ncl, int) { offset_matrix_free(m, nrl, ncl); }
void double_matrix_free(double** m, int nrl, int, int ncl, int) { offset_matrix_free(m, nrl, ncl); }
void int_matrix_free(int** m, int nrl, int, int ncl, int) { offset_matrix_free(m, nrl, ncl); }

float** submatrix(float** a, int oldrl, int oldrh, int oldcl, int, int newrl, int newcl) {
    constexpr const char* kFailure = "allocation failure in submatrix()";
    const std::int64_t nrow = extent(oldrl, oldrh);
    const std::int64_t newrh = std::int64_t{newrl} + nrow - 1;
    if (newrh > INT_MAX) fail(kFailure);
    float** b = row_block<float>(newrl, static_cast<int>(newrh), kFailure);
    for (std::int64_t k = 0; k < nrow; ++k) b[newrl + k] = moved(a[oldrl + k], std::int64_t{oldcl} - newcl);
    return b;
}

float** convert_matrix(float* a, int nrl, int nrh, int ncl, int nch) {
    float** b = row_block<float>(nrl, nrh, "allocation failure in convert_matrix()");
    aim_rows(b, nrl, nrh, moved(a, -std::int64_t{ncl}), extent(ncl, nch));
    return b;
}

void submatrix_free(float** b, int nrl, int, int, int) { free_handle(b, nrl); }
void convert_matrix_free(float** b, int nrl, int, int, int) { free_handle(b, nrl); }

float*** f3tensor(int nrl, int nrh, int ncl, int nch, int ndl, int ndh) {
    const std::int64_t nrow = extent(nrl, nrh), ncol = extent(ncl, nch), ndep = extent(ndl, ndh);
    if (nrow < 1) fail("allocation failure 1 in f3tensor()");
    float*** t = row_block<float*>(nrl, nrh, "allocation failure 1 in f3tensor()");
    float** cols = nullptr;
    float* data = nullptr;
    try {
        if (ncol < 1) fail("allocation failure 2 in f3tensor()");
        cols = block_of<float*>(product(nrow, ncol) + 1, "allocation failure 2 in f3tensor()");
        data = block_of<float>(product(product(nrow, ncol), ndep) + 1, "allocation failure 3 in f3tensor()");
    } catch (...) {
        std::free(cols);
        free_handle(t, nrl);
        throw;
    }
    aim_rows(t, nrl, nrh, handle_of(cols, ncl), ncol);
    float* const first = handle_of(data, ndl);
    for (int i = nrl; i <= nrh; ++i) aim_rows(t[i], ncl, nch, moved(first, (i - nrl) * ncol * ndep), ndep);
    return t;
}

void f3tensor_free(float*** t, int nrl, int, int ncl, int, int ndl, int) {
    free_handle(t[nrl][ncl], ndl);
    free_handle(t[nrl], ncl);
    free_handle(t, nrl);
}
