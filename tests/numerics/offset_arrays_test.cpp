// Offset arrays: index ranges, the layout of matrices, views and tensors, release of every block
// (the sanitizer build checks the bounds and leaks), and the report on a failed allocation.
#include "numerics/offset_arrays.h"

#include <gtest/gtest.h>

#include <new>
#include <string>

namespace {

TEST(OffsetArrays, VectorRanges) {
    struct Row {
        int lo, hi;
    };
    // Each row is an inclusive range lo..hi and is indexed with its own bounds, so -7..7 is
    // written as v[-7] through v[7], and 5..5 has one element.
    for (const Row& r : {Row{1, 10}, Row{0, 10}, Row{-7, 7}, Row{5, 5}}) {
        double* v = dvector(r.lo, r.hi);
        int* iv = ivector(r.lo, r.hi);
        // The int is stored first and then converted to double, so v[i] + iv[i] is exactly 2i.
        for (int i = r.lo; i <= r.hi; ++i) v[i] = iv[i] = i;
        for (int i = r.lo; i <= r.hi; ++i) EXPECT_EQ(v[i] + iv[i], 2.0 * i);
        dvector_free(v, r.lo, r.hi);
        ivector_free(iv, r.lo, r.hi);
    }
    // An empty range still has its spare element and a handle that releases.
    dvector_free(dvector(1, 0), 1, 0);
    vector_free(vector(1, 0), 1, 0);
    float* f = vector(1, 3);
    unsigned char* c = cvector(-2, 2);
    long* l = lvector(0, 4);
    f[3] = 1.5f;
    // 255 fits an unsigned char, and 1.5 + 255 + (-4) = 252.5.
    c[-2] = c[2] = 255;
    l[4] = -4;
    EXPECT_EQ(f[3] + c[-2] + l[4], 252.5);
    vector_free(f, 1, 3);
    cvector_free(c, -2, 2);
    lvector_free(l, 0, 4);
}

TEST(OffsetArrays, MatricesAreContiguousRows) {
    double** m = double_matrix(1, 3, 1, 4);
    // Rows share one block: row 2 starts four elements (columns 1..4) after row 1.
    EXPECT_EQ(m[2], m[1] + 4);
    EXPECT_EQ(m[3], m[1] + 8);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 4; ++j) m[i][j] = 10 * i + j;
    EXPECT_EQ(m[3][4], 34.0);
    double_matrix_free(m, 1, 3, 1, 4);

    int** im = int_matrix(0, 2, -1, 1);
    EXPECT_EQ(im[1], im[0] + 3);
    im[2][1] = 7;
    // With three columns (-1..1) per row, im[2][1] lies 2 * 3 + 2 = 8 elements past im[0][-1].
    EXPECT_EQ(im[0][-1 + 8], 7);
    int_matrix_free(im, 0, 2, -1, 1);

    float** a = matrix(1, 4, 1, 5);
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 5; ++j) a[i][j] = static_cast<float>(10 * i + j);
    // Rows 2..3, columns 3.. of a, seen as rows 0..1 from column 1.
    float** b = submatrix(a, 2, 3, 3, 5, 0, 1);
    // b[0][1] is a[2][3] = 23 and b[1][3] is a[3][5] = 35.
    EXPECT_EQ(b[0][1], 23.0f);
    EXPECT_EQ(b[1][3], 35.0f);
    // The view is released with its own bounds, and a is still read and released afterwards.
    submatrix_free(b, 0, 1, 1, 3);
    // The data block of a, rows 1..4 of 5, seen from index (0, 0).
    float** v = convert_matrix(&a[1][1], 0, 3, 0, 4);
    // v[2][4] is a[3][5] = 35. Rows are five floats apart, so v[3] is 15 past v[0].
    EXPECT_EQ(v[2][4], 35.0f);
    EXPECT_EQ(v[3], v[0] + 15);
    convert_matrix_free(v, 0, 3, 0, 4);
    matrix_free(a, 1, 4, 1, 5);
}

TEST(OffsetArrays, TensorIsContiguous) {
    float*** t = f3tensor(1, 2, 0, 2, -1, 3);
    // Strides are 3 * 5 per i and 5 per j; for example, t[2][1][0] is (3 + 1) * 5 + 1 = 21 floats
    // past first.
    float* first = &t[1][0][-1];
    for (int i = 1; i <= 2; ++i)
        for (int j = 0; j <= 2; ++j)
            for (int k = -1; k <= 3; ++k) EXPECT_EQ(&t[i][j][k], first + ((i - 1) * 3 + j) * 5 + (k + 1));
    f3tensor_free(t, 1, 2, 0, 2, -1, 3);
}

TEST(OffsetArrays, FailedAllocationReportsAndThrows) {
    struct Row {
        const char* note;
        void (*allocate)();
        const char* message;
    };
    const Row rows[] = {
        {"dvector beyond 2 GiB", [] { dvector(1, 300000000); }, "allocation failure in dvector()"},
        {"ivector with its bounds reversed", [] { ivector(5, 2); }, "allocation failure in ivector()"},
        {"matrix data beyond 2 GiB (row pointers released)", [] { double_matrix(1, 20000, 1, 20000); },
         "allocation failure 2 in matrix()"},
        {"matrix without rows", [] { matrix(1, 0, 1, 3); }, "allocation failure 1 in matrix()"},
        {"tensor data beyond 2 GiB", [] { f3tensor(1, 1000, 1, 1000, 1, 1000); }, "allocation failure 3 in f3tensor()"},
        {"view with its rows reversed", [] { convert_matrix(nullptr, 3, 0, 1, 2); },
         "allocation failure in convert_matrix()"},
    };
    for (const Row& row : rows) {
        // Capture starts before each call and ends at GetCapturedStderr, so each report is
        // compared alone.
        testing::internal::CaptureStderr();
        // The report is printed and then std::bad_alloc is thrown, so the loop continues.
        EXPECT_THROW(row.allocate(), std::bad_alloc) << row.note;
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  std::string("Numerical Recipes run-time error...\n") + row.message + "\n...now exiting to system...\n")
            << row.note;
    }
}

}  // namespace
