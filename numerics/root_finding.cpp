#include "numerics/root_finding.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kExpansion = 1.3;
constexpr int kMaxExpansions = 50;
constexpr double kZeroStart = 0.0001;  // the upper end when both ends start at zero
constexpr double kEps = 3.0e-8;        // relative precision: tolerances grow by 2 kEps |x|
constexpr double kRootTolerance = 0.000001;
constexpr int kRootMaxIter = 100;

bool same_strict_sign(double a, double b) { return (a > 0 && b > 0) || (a < 0 && b < 0); }

enum class Outcome {
    kConverged,
    kNotBracketed,
    kNotConverged,
    kEndNotANumber,  // f is not a number at an end of the starting interval
    kNotANumber,     // f stopped being a number on the way
};

// Brent's method on g(x) = f(x) - target from [a, b]. On return x is the best estimate (the root
// on convergence) and other the far end of the last interval known to enclose the root.
Outcome brent(Objective f, double a, double b, double tol, double target, int max_iter, double& x,
              double& other) {
    double fa = f(a) - target;
    double fb = f(b) - target;
    x = b;
    other = a;
    if (std::isnan(fa) || std::isnan(fb)) return Outcome::kEndNotANumber;
    if (same_strict_sign(fa, fb)) return Outcome::kNotBracketed;
    double c = b, fc = fb;
    double d = 0, e = 0;
    for (int iter = 0; iter < max_iter; ++iter) {
        if (same_strict_sign(fb, fc)) {
            c = a;
            fc = fa;
            e = d = b - a;
        }
        if (std::fabs(fc) < std::fabs(fb)) {
            a = b;
            b = c;
            c = a;
            fa = fb;
            fb = fc;
            fc = fa;
        }
        const double tol1 = 2.0 * kEps * std::fabs(b) + 0.5 * tol;
        const double xm = 0.5 * (c - b);
        if (std::fabs(xm) <= tol1 || fb == 0.0) {
            x = b;
            return Outcome::kConverged;
        }
        if (std::fabs(e) >= tol1 && std::fabs(fa) > std::fabs(fb)) {
            const double s = fb / fa;
            double p, q;
            if (a == c) {
                p = 2.0 * xm * s;
                q = 1.0 - s;
            } else {
                q = fa / fc;
                const double r = fb / fc;
                p = s * (2.0 * xm * q * (q - r) - (b - a) * (r - 1.0));
                q = (q - 1.0) * (r - 1.0) * (s - 1.0);
            }
            if (p > 0) q = -q;
            p = std::fabs(p);
            if (2.0 * p < std::min(3.0 * xm * q - std::fabs(tol1 * q), std::fabs(e * q))) {
                e = d;
                d = p / q;
            } else {
                d = xm;
                e = d;
            }
        } else {
            d = xm;
            e = d;
        }
        a = b;
        fa = fb;
        b += std::fabs(d) > tol1 ? d : std::copysign(tol1, xm);
        fb = f(b) - target;
        x = b;
        other = c;
        if (std::isnan(fb)) return Outcome::kNotANumber;
    }
    return Outcome::kNotConverged;
}

}  // namespace

int bracket_root(Objective f, Bracket& b, LowerEnd lower) {
    if (b.x2 == b.x1) b.x2 = b.x1 == 0 ? kZeroStart : kExpansion * b.x1;
    double fa = f(b.x1);
    double fb = f(b.x2);
    for (int step = 0; step < kMaxExpansions; ++step) {
        if (fa * fb < 0) return kRootFound;
        if (fa < 0) {
            // The fresh value at the upper end replaces fa: the test then compares it with the
            // value at the lower end's last position.
            b.x2 += kExpansion * (b.x2 - b.x1);
            fa = f(b.x2);
        } else {
            const double previous = b.x1;
            b.x1 -= kExpansion * (b.x2 - b.x1);
            if (b.x1 <= 0) {
                const bool keep_positive = lower == LowerEnd::kPositive && previous > 0;
                b.x1 = kLowerEndShrink * (keep_positive ? previous : b.x1);
            }
            fb = f(b.x1);
        }
    }
    return kBracketNotFound;
}

int brent_root(Objective f, Bracket& b) {
    double root = 0, other = 0;
    switch (brent(f, b.x1, b.x2, kRootTolerance, 0.0, kRootMaxIter, root, other)) {
        case Outcome::kConverged:
            b.x1 = b.x2 = root;
            return kRootFound;
        case Outcome::kNotConverged:
        case Outcome::kNotANumber:
            break;
        case Outcome::kNotBracketed:
        case Outcome::kEndNotANumber:
            return kRootNotBracketed;
    }
    b.x1 = std::min(root, other);
    b.x2 = std::max(root, other);
    return kRootNotConverged;
}

double brent_solve(Objective f, double x1, double x2, double tol, double target, int max_iter) {
    double root = 0, other = 0;
    switch (brent(f, x1, x2, tol, target, max_iter, root, other)) {
        case Outcome::kConverged: return root;
        case Outcome::kNotBracketed: return kSolveNotBracketed;
        case Outcome::kNotConverged: return kSolveNotConverged;
        case Outcome::kEndNotANumber:
        case Outcome::kNotANumber: break;
    }
    return std::numeric_limits<double>::quiet_NaN();
}
