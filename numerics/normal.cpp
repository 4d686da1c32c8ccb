#include "numerics/normal.h"

#include <algorithm>
#include <cmath>

#include "numerics/report.h"

namespace {

// Rounded to ten digits by design: every price in the library depends on this divisor.
constexpr double kSqrt2PiCdf = 2.506628275;
// Twelve digits, used by the densities only.
constexpr double kSqrt2PiPdf = 2.506628274631;
// Two pi rounded to eleven decimals, as the three-term approximation was calibrated with.
constexpr double kTwoPiCdf3 = 6.28318530718;
constexpr double kPi = 3.141592653589793;

constexpr double kCdfCutoff = 25.0;
constexpr double kCdf3Cutoff = 40.0;

// Drezner's four-point rule on the non-positive quadrant.
constexpr double kDreznerWeight[4] = {0.325303, 0.4211071, 0.1334425, 0.006374323};
constexpr double kDreznerAbscissa[4] = {0.1337764, 0.6243247, 1.3425378, 2.2626645};

}  // namespace

double norm_cdf(double x) {
    if (x < -kCdfCutoff) return 0.0;
    if (x > kCdfCutoff) return 1.0;
    const double z = std::fabs(x);
    const double t = 1.0 / (0.2316419 * z + 1.0);
    const double poly =
        ((((1.330274429 * t + (-1.821255978)) * t + 1.781477937) * t + (-0.356563782)) * t +
         0.31938153) *
        t;
    const double tail = std::exp(-z * z / 2.0) / kSqrt2PiCdf * poly;
    return x < 0 ? tail : 1.0 - tail;
}

double int_power(double base, int n) {
    double result = 1.0;
    for (int i = 1; i <= n; ++i) result *= base;
    return result;
}

double norm_poly3(double x) {
    const double t = 1.0 / (std::fabs(x) * 0.33267 + 1.0);
    return 0.4361836 * t + (-0.1201676) * int_power(t, 2) + 0.937298 * int_power(t, 3);
}

double norm_cdf3(double x, double poly) {
    if (x > kCdf3Cutoff) return 1.0;
    if (x < -kCdf3Cutoff) return 0.0;
    const double c = 1.0 / std::sqrt(kTwoPiCdf3);
    double v = 1.0 - std::exp(-x * x / 2.0) * c * poly;
    if (x < 0) v = 1.0 - v;
    return v;
}

double norm_pdf(double x) { return std::exp(-x * x * 0.5) / kSqrt2PiPdf; }

double norm_pdf_slope(double x) { return std::exp(-x * x * 0.5) * (-x) / kSqrt2PiPdf; }

double binorm_rt(double a, double b, double rho) {
    if (a > 0 || b > 0 || rho > 0) {
        report_message("Invalid parameter passed to binorm_rt(%f,%f,%f)\n", a, b, rho);
        return -1.0;
    }
    if (rho < -1) rho = -1;
    const double s = std::sqrt(2 * (1 - rho * rho));
    const double a1 = a / s;
    const double b1 = b / s;
    double sum = 0;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            const double x = a1 * (2 * kDreznerAbscissa[i] - a1) +
                             b1 * (2 * kDreznerAbscissa[j] - b1) +
                             2 * rho * (kDreznerAbscissa[i] - a1) * (kDreznerAbscissa[j] - b1);
            sum += kDreznerWeight[i] * kDreznerWeight[j] * std::exp(x);
        }
    }
    return std::sqrt(1 - rho * rho) / kPi * sum;
}

double binorm(double a, double b, double rho) {
    if (rho == 1.0) return a < b ? norm_cdf(a) : norm_cdf(b);
    if (rho == -1.0) return a >= -b ? norm_cdf(a) - norm_cdf(-b) : 0.0;
    if (a * b * rho > 0) {
        const double den = std::sqrt(a * a - 2 * rho * a * b + b * b);
        // Within [-1, 1] in exact arithmetic; rounding near |rho| = 1 can step just outside,
        // where the quadrature would take the root of a negative number.
        const double rho1 = std::clamp(sign_of(a) * (rho * a - b) / den, -1.0, 1.0);
        const double rho2 = std::clamp(sign_of(b) * (rho * b - a) / den, -1.0, 1.0);
        // A real quarter or zero: integer division here would lose the half.
        const double delta = (1 - sign_of(a) * sign_of(b)) / 4.0;
        return binorm(a, 0, rho1) + binorm(b, 0, rho2) - delta;
    }
    if (a <= 0 && b <= 0 && rho <= 0) return binorm_rt(a, b, rho);
    if (rho <= 0 && a >= 0 && b >= 0) return norm_cdf(a) + norm_cdf(b) - 1 + binorm_rt(-a, -b, rho);
    if (rho >= 0 && a >= 0 && b <= 0) return norm_cdf(b) - binorm_rt(-a, b, -rho);
    return norm_cdf(a) - binorm_rt(a, -b, -rho);
}

int sign_of(double x) {
    if (x > 0) return 1;
    if (x == 0) return 0;
    return -1;
}

double log_one_plus(double x) { return std::log(1.0 + x); }

double semiannual_discount(double y, double t) {
    if (t <= 0) return 1.0;
    return std::pow(1 + y / 2, -2 * t);
}

int tree_node_index(int i, int j) { return (i * (i + 2) + j) / 2; }
