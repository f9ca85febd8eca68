#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A dense square matrix of doubles, rows and columns numbered from 1, stored row by row.
class ZRCamMatrix {
public:
    explicit ZRCamMatrix(int n) : m_N(n), m_Values(static_cast<size_t>(n) * static_cast<size_t>(n)) {}
    int Size() const { return m_N; }
    double& operator()(int row, int col) { return m_Values[Index(row, col)]; }
    double operator()(int row, int col) const { return m_Values[Index(row, col)]; }
    void SwapRows(int a, int b);

private:
    size_t Index(int row, int col) const {
        return static_cast<size_t>(row - 1) * static_cast<size_t>(m_N) + static_cast<size_t>(col - 1);
    }
    int m_N;
    std::vector<double> m_Values;
};

// Vectors and pivot lists numbered from 1: element 0 is unused.
using ZRCamVector = std::vector<double>;
using ZRCamPivots = std::vector<int32_t>;

// In place LU factorisation with partial pivoting (the first of equal largest values is the pivot).
// Returns 0, or 1 at once when a pivot is zero (singular).
int LUFactor(ZRCamMatrix& a, ZRCamPivots& pivots);
// Solves the factored system: b is replaced by the solution.
void LUSolve(const ZRCamMatrix& a, const ZRCamPivots& pivots, ZRCamVector& b);

// The coefficients of a segment's quintic p(x) = c5 x^5 + ... + c1 x + c0.
struct ZRQuintic {
    double c5 = 0, c4 = 0, c3 = 0, c2 = 0, c1 = 0, c0 = 0;
    double Position(double x) const;
    double Velocity(double x) const;
    double Acceleration(double x) const;
};

// The math of cam segments.
class ZRCamMath {
public:
    // The quintic through (x0, y0) and (x1, y1) with the velocities and accelerations given; false when
    // the system is singular (x0 equal to x1).
    bool SolveQuintic(double x0, double x1, double y0, double y1, double v0, double v1, double a0, double a1,
                      double& c5, double& c4, double& c3, double& c2, double& c1, double& c0) const;
    bool SolveQuintic(double x0, double x1, double y0, double y1, double v0, double v1, double a0, double a1,
                      ZRQuintic& q) const;

    // The raw values of a legacy segment are the 0th to 9th derivatives at its start.
    static constexpr int kLegacyValues = 10;
    static double LegacyPosition(const double* d, double h);
    static double LegacyVelocity(const double* d, double h);
    static double LegacyAcceleration(const double* d, double h);
};
