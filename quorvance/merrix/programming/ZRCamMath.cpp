/*
 * Computes the polynomial curves of cam segments and their first two derivatives. SolveQuintic
 * turns the position, velocity and acceleration at both ends of a segment into six linear
 * equations, which LUFactor reduces and LUSolve then solves for the coefficients that ZRQuintic
 * evaluates. The legacy functions need no solving: they sum a series directly from stored
 * derivatives. Matrices, vectors and pivots count from 1, so element 0 of a vector goes unused.
 */
#include "quorvance/merrix/programming/ZRCamMath.h"

#include <cmath>
#include <utility>

namespace {

constexpr int kQuinticSize = 6;
// 1/k! for k from 0 to 9.
constexpr double kInverseFactorials[ZRCamMath::kLegacyValues] = {
    1.0, 1.0, 1.0 / 2, 1.0 / 6, 1.0 / 24, 1.0 / 120, 1.0 / 720, 1.0 / 5040, 1.0 / 40320, 1.0 / 362880};

// The sum for k from the first derivative on of d(k) / (k - first)! x h^(k - first).
double LegacySum(const double* d, double h, int first) {
    // With first = 1, h = 2, d[1] = 3, d[2] = 4 and the rest zero, the sum is 3 + 4 x 2 = 11. At h
    // = 0 it is just d[first], as pow(0, 0) is 1.
    double sum = 0.0;
    for (int k = first; k < ZRCamMath::kLegacyValues; ++k)
        sum += d[k] * kInverseFactorials[k - first] * std::pow(h, k - first);
    return sum;
}

} // namespace

void ZRCamMatrix::SwapRows(int a, int b) {
    for (int col = 1; col <= m_N; ++col)
        std::swap((*this)(a, col), (*this)(b, col));
}

// Replaces the matrix by its factors: U on and above the diagonal, the multipliers of L below it,
// L's unit diagonal not stored. Rows (1, 2) and (4, 6) swap, the multiplier is 0.25 and the last
// element 2 - 0.25 x 6 = 0.5. After a return of 1 the matrix is only partly reduced and must not
// go to LUSolve.
int LUFactor(ZRCamMatrix& a, ZRCamPivots& pivots) {
    const int n = a.Size();
    pivots.assign(static_cast<size_t>(n) + 1, 0);
    for (int j = 1; j <= n; ++j) {
        int p = j;
        double largest = std::fabs(a(j, j));
        for (int i = j + 1; i <= n; ++i) {
            // Strictly larger: among equal values the first row stays the pivot.
            if (std::fabs(a(i, j)) > largest) {
                largest = std::fabs(a(i, j));
                p = i;
            }
        }
        pivots[static_cast<size_t>(j)] = p;
        if (largest == 0.0)
            return 1;
        // The whole row moves, earlier multipliers included, so L ends up in the final row order
        // that LUSolve expects.
        if (p != j)
            a.SwapRows(j, p);
        const double pivot = a(j, j);
        for (int i = j + 1; i <= n; ++i)
            a(i, j) /= pivot;
        for (int i = j + 1; i <= n; ++i)
            for (int k = j + 1; k <= n; ++k)
                a(i, k) -= a(i, j) * a(j, k);
    }
    return 0;
}

void LUSolve(const ZRCamMatrix& a, const ZRCamPivots& pivots, ZRCamVector& b) {
    const int n = a.Size();
    int first = 0;
    for (int i = 1; i <= n; ++i) {
        const auto p = static_cast<size_t>(pivots[static_cast<size_t>(i)]);
        double s = b[p];
        b[p] = b[static_cast<size_t>(i)];
        // Leading zeros of b need no subtraction; first marks where the nonzero values start.
        if (first != 0) {
            for (int j = first; j < i; ++j)
                s -= a(i, j) * b[static_cast<size_t>(j)];
        } else if (s != 0.0) {
            first = i;
        }
        b[static_cast<size_t>(i)] = s;
    }
    // Back substitution runs upwards because each unknown needs those below it already solved.
    for (int i = n; i >= 1; --i) {
        double s = b[static_cast<size_t>(i)];
        for (int j = i + 1; j <= n; ++j)
            s -= a(i, j) * b[static_cast<size_t>(j)];
        b[static_cast<size_t>(i)] = s / a(i, i);
    }
}

double ZRQuintic::Position(double x) const {
    return c5 * std::pow(x, 5) + c4 * std::pow(x, 4) + c3 * std::pow(x, 3) + c2 * std::pow(x, 2) + c1 * x +
           c0;
}

double ZRQuintic::Velocity(double x) const {
    return 5 * c5 * std::pow(x, 4) + 4 * c4 * std::pow(x, 3) + 3 * c3 * std::pow(x, 2) + 2 * c2 * x + c1;
}

double ZRQuintic::Acceleration(double x) const {
    return 20 * c5 * std::pow(x, 3) + 12 * c4 * std::pow(x, 2) + 6 * c3 * x + 2 * c2;
}

bool ZRCamMath::SolveQuintic(double x0, double x1, double y0, double y1, double v0, double v1, double a0,
                             double a1, double& c5, double& c4, double& c3, double& c2, double& c1,
                             double& c0) const {
    ZRCamMatrix a(kQuinticSize);
    ZRCamVector b(kQuinticSize + 1, 0.0);
    const auto positionRow = [&a](int row, double x) {
        a(row, 1) = std::pow(x, 5);
        a(row, 2) = std::pow(x, 4);
        a(row, 3) = std::pow(x, 3);
        a(row, 4) = x * x;
        a(row, 5) = x;
        a(row, 6) = 1.0;
    };
    const auto velocityRow = [&a](int row, double x) {
        a(row, 1) = 5 * std::pow(x, 4);
        a(row, 2) = 4 * std::pow(x, 3);
        a(row, 3) = 3 * x * x;
        a(row, 4) = 2 * x;
        a(row, 5) = 1.0;
        a(row, 6) = 0.0;
    };
    const auto accelerationRow = [&a](int row, double x) {
        a(row, 1) = 20 * std::pow(x, 3);
        a(row, 2) = 12 * x * x;
        a(row, 3) = 6 * x;
        a(row, 4) = 2.0;
        a(row, 5) = 0.0;
        a(row, 6) = 0.0;
    };
    // Each row must match the entry of b with the same number. With x0 equal to x1 the rows pair
    // up identically, and the factoring reports failure.
    positionRow(1, x0);
    positionRow(2, x1);
    velocityRow(3, x0);
    velocityRow(4, x1);
    accelerationRow(5, x0);
    accelerationRow(6, x1);
    b[1] = y0;
    b[2] = y1;
    b[3] = v0;
    b[4] = v1;
    b[5] = a0;
    b[6] = a1;
    ZRCamPivots pivots;
    if (LUFactor(a, pivots) != 0)
        return false;
    LUSolve(a, pivots, b);
    // Written only after success, so a failed solve leaves the caller's coefficients untouched.
    // Going from 0 to 1 over x = 0 to 1, at rest at both ends, gives 6, -15, 10, 0, 0, 0.
    c5 = b[1];
    c4 = b[2];
    c3 = b[3];
    c2 = b[4];
    c1 = b[5];
    c0 = b[6];
    return true;
}

bool ZRCamMath::SolveQuintic(double x0, double x1, double y0, double y1, double v0, double v1, double a0,
                             double a1, ZRQuintic& q) const {
    return SolveQuintic(x0, x1, y0, y1, v0, v1, a0, a1, q.c5, q.c4, q.c3, q.c2, q.c1, q.c0);
}

double ZRCamMath::LegacyPosition(const double* d, double h) {
    return LegacySum(d, h, 0);
}

double ZRCamMath::LegacyVelocity(const double* d, double h) {
    return LegacySum(d, h, 1);
}

double ZRCamMath::LegacyAcceleration(const double* d, double h) {
    return LegacySum(d, h, 2);
}
