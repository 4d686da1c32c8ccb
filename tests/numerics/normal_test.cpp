// The normal kernels against the approximations' own digits (not the true distribution: the
// library's prices depend on these exact approximations).
#include "numerics/normal.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// got is evaluated when the table is built; tol 0 makes EXPECT_NEAR an exact comparison.
struct Case {
    const char* note;
    double got;
    double want;
    double tol;
};

TEST(Normal, ApproximationValues) {
    // Rows with tolerance 0 pin exact behaviour: cutoffs just beyond ±25 and above 40, the
    // reductions at rho = ±1, and closed forms. The other rows hold each approximation to its own
    // digits, such as N(0) ≈ 0.5000000006 rather than 0.5.
    const Case cases[] = {
        {"N(0) is the polynomial's, not one half", norm_cdf(0), 0.5000000006, 5e-11},
        {"N(1.96)", norm_cdf(1.96), 0.97500217, 5e-9},
        {"N(-25) computed", norm_cdf(-25), 3.38e-138, 0.01e-138},
        {"N just below -25", norm_cdf(-25.0000001), 0.0, 0.0},
        {"N just above 25", norm_cdf(25.0000001), 1.0, 0.0},
        {"N3(0)", norm_cdf3(0, norm_poly3(0)), 0.50000005, 5e-9},
        {"N3(1)", norm_cdf3(1, norm_poly3(1)), 0.84135134, 5e-9},
        {"N3(-25) rounds to zero", norm_cdf3(-25, norm_poly3(-25)), 0.0, 0.0},
        {"N3 above 40", norm_cdf3(40.5, norm_poly3(40.5)), 1.0, 0.0},
        {"M(0,0,0)", binorm(0, 0, 0), 0.2499999986, 5e-11},
        {"M(0,0,0.5)", binorm(0, 0, 0.5), 0.3333335, 5e-8},
        {"M at rho 1 is the smaller marginal", binorm(1, 2, 1.0), norm_cdf(1), 0.0},
        {"M at rho -1", binorm(1, -0.5, -1.0), norm_cdf(1) - norm_cdf(0.5), 0.0},
        {"M at rho -1, disjoint", binorm(-1, 0.5, -1.0), 0.0, 0.0},
        {"Drezner with rho below -1 uses -1", binorm_rt(-1, -1, -3), 0.0, 0.0},
        {"pdf", norm_pdf(0), 1 / 2.506628274631, 0.0},
        {"pdf slope", norm_pdf_slope(1), -std::exp(-0.5) / 2.506628274631, 0.0},
        {"int_power", int_power(1.5, 3), 3.375, 0.0},
        {"int_power n <= 0", int_power(7.0, -2), 1.0, 0.0},
        {"semiannual at t = 0", semiannual_discount(0.06, 0), 1.0, 0.0},
        {"semiannual one year", semiannual_discount(0.06, 1), std::pow(1.03, -2), 1e-15},
        {"log_one_plus", log_one_plus(0.5), std::log(1.5), 0.0},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.got, c.want, c.tol) << c.note;
}

TEST(Normal, SymmetricTails) {
    // Each pair N(-x) + N(x) must sum to 1 within 1e-15, so the tails are computed symmetrically.
    for (double x : {0.1, 1.0, 2.5, 7.0}) EXPECT_NEAR(norm_cdf(-x) + norm_cdf(x), 1.0, 1e-15) << x;
}

// binorm against a brute-force integral of the bivariate density, in every quadrant and sign
// of rho, including the recursive branch (a*b*rho > 0), to the accuracy of the four-point rule.
TEST(Normal, BinormMatchesIntegral) {
    const double pi = 3.141592653589793;
    // Trapezoid rule over x from -9 to a in 20000 intervals. The inner conditional probability
    // uses erfc, so the only errors are the quadrature's and the normal mass below -9.
    auto integral = [&](double a, double b, double rho) {
        // M(a,b;rho) = integral over x < a of phi(x) N((b - rho x)/sqrt(1-rho^2)), N exact.
        const double lo = -9.0, n = 20000, h = (a - lo) / n;
        double sum = 0;
        for (int i = 0; i <= n; ++i) {
            const double x = lo + i * h;
            // The trapezoid rule gives half weight to the two endpoints.
            const double w = (i == 0 || i == n) ? 0.5 : 1.0;
            sum += w * std::exp(-x * x / 2) / std::sqrt(2 * pi) *
                   0.5 * std::erfc(-(b - rho * x) / std::sqrt(2 * (1 - rho * rho)));
        }
        return sum * h;
    };
    // The points mix every sign pattern of a, b and rho, including cases where a·b·rho > 0.
    const double points[][3] = {{-1, -0.5, -0.3}, {0.7, 1.2, -0.6}, {1.1, -0.4, 0.5},
                                {-0.8, 0.9, 0.4}, {0.5, 0.3, 0.7},  {-0.6, -1.3, 0.8},
                                {2.0, -1.5, -0.2}};
    for (const auto& p : points) {
        EXPECT_NEAR(binorm(p[0], p[1], p[2]), integral(p[0], p[1], p[2]), 1e-5)
            << p[0] << ", " << p[1] << ", " << p[2];
    }
}

// Next to |rho| = 1 the reflected correlations can round just past +-1; the value must stay a
// probability and meet the rho = +-1 value.
TEST(Normal, BinormNextToPerfectCorrelation) {
    for (double a = -2.5; a <= 2.5; a += 0.173) {
        for (double b = -2.5; b <= 2.5; b += 0.191) {
            for (double sign : {1.0, -1.0}) {
                for (double gap : {1e-16, 1e-15, 1e-14, 1e-13}) {
                    // Gaps of 1e-16 to 1e-13 leave rho a few units in the last place from ±1.
                    const double v = binorm(a, b, sign * (1 - gap));
                    // ASSERT stops at the first value outside [0, 1], so one fault does not flood
                    // the output.
                    ASSERT_TRUE(v >= 0 && v <= 1) << a << ", " << b << ", " << sign * (1 - gap) << ": " << v;
                    // Near-perfect correlation must agree with the exact rho = ±1 value to 1e-5.
                    EXPECT_NEAR(v, binorm(a, b, sign), 1e-5) << a << ", " << b << ", " << sign;
                }
            }
        }
    }
}

TEST(Normal, BinormRtRefusesOutsideItsQuadrant) {
    testing::internal::CaptureStderr();
    // The inputs lie outside the quadrant binorm_rt handles. It prints the arguments with six
    // decimals and returns -1.0 as its value.
    const double v = binorm_rt(0.1, -1, -0.5);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Invalid parameter passed to binorm_rt(0.100000,-1.000000,-0.500000)\n");
    EXPECT_EQ(v, -1.0);
}

TEST(Normal, SignAndTreeIndex) {
    EXPECT_EQ(sign_of(2.5), 1);
    EXPECT_EQ(sign_of(0.0), 0);
    EXPECT_EQ(sign_of(-1e-300), -1);
    // Each row is (step, node, expected index). Every row fits step·(step + 1)/2 + (node +
    // step)/2; for example, (4, 4) gives 10 + 4 = 14.
    const int cases[][3] = {{0, 0, 0}, {1, -1, 1}, {1, 1, 2}, {2, 0, 4}, {3, -3, 6}, {4, 4, 14}};
    for (const auto& c : cases) EXPECT_EQ(tree_node_index(c[0], c[1]), c[2]) << c[0] << "," << c[1];
}

}  // namespace
