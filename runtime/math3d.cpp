/*
 * Inverts 4x4 matrices by elimination and builds on that the matrix that carries surface normals.
 */
#include "runtime/math3d.h"

#include <utility>

namespace rt {

bool Invert(const Mat4& a, Mat4& inverse) {
    // Gauss-Jordan with partial pivoting on an augmented copy.
    double work[4][8];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            work[i][j] = a.m[i * 4 + j];
            work[i][j + 4] = i == j ? 1.0 : 0.0;
        }
    for (int column = 0; column < 4; ++column) {
        int pivot = column;
        for (int row = column + 1; row < 4; ++row)
            if (std::fabs(work[row][column]) > std::fabs(work[pivot][column])) pivot = row;
        double p = work[pivot][column];
        // The negated comparison also rejects a NaN pivot, which a plain "less than" test would
        // let through.
        if (!(std::fabs(p) > 1e-300) || !std::isfinite(p)) return false;
        if (pivot != column)
            for (int j = 0; j < 8; ++j) std::swap(work[pivot][j], work[column][j]);
        for (int j = 0; j < 8; ++j) work[column][j] /= p;
        for (int row = 0; row < 4; ++row) {
            if (row == column) continue;
            double f = work[row][column];
            // The row already has a zero in this column, so subtracting would change nothing.
            if (f == 0) continue;
            for (int j = 0; j < 8; ++j) work[row][j] -= f * work[column][j];
        }
    }
    Mat4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m[i * 4 + j] = work[i][j + 4];
    if (!IsFinite(r)) return false;
    // Written only after all checks and after the last read of `a`, so a caller may pass one
    // matrix as both arguments.
    inverse = r;
    return true;
}

// Keeps normals perpendicular under uneven scaling: stretching x by 2 multiplies a normal's x by
// 0.5. Lengths are not preserved, so results need normalizing.
Mat4 NormalMatrix(const Mat4& a) {
    Mat4 linear = a;
    linear.m[12] = linear.m[13] = linear.m[14] = 0;
    linear.m[3] = linear.m[7] = linear.m[11] = 0;
    linear.m[15] = 1;
    Mat4 inverse;
    // A flattened matrix has no inverse; its plain 3x3 part stands in.
    if (!Invert(linear, inverse)) return linear;
    Mat4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m[i * 4 + j] = inverse.m[j * 4 + i];
    return r;
}

}  // namespace rt
