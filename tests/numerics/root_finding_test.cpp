// Root finding: the expander's starts, moves and give-up, both forms of Brent's method with
// their statuses, and the positive lower end the price searches use.
#include "numerics/root_finding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(BracketRoot, StartsMovesAndGivesUp) {
    struct Row {
        const char* note;
        double (*f)(double);
        Bracket start;
        int status;
        Bracket end;  // exact: the moves are a few multiplications by 1.3
    };
    const Row rows[] = {
        {"equal ends at 0 start as (0, 0.0001)", [](double x) { return x - 0.00005; }, {0, 0}, kRootFound, {0, 0.0001}},
        {"equal ends at 2 start as (2, 2.6)", [](double x) { return x - 2.3; }, {2, 2}, kRootFound, {2, 2.6}},
        {"x - 10: the upper end grows 2, 3.3, 6.29, 13.167", [](double x) { return x - 10; }, {1, 2}, kRootFound,
         {1, 2 + 1.3 * 1 + 1.3 * 2.3 + 1.3 * 5.29}},
        {"already bracketed", [](double x) { return x - 1.5; }, {1, 2}, kRootFound, {1, 2}},
    };
    for (const Row& row : rows) {
        Bracket b = row.start;
        EXPECT_EQ(bracket_root(row.f, b), row.status) << row.note;
        EXPECT_NEAR(b.x1, row.end.x1, 1e-12) << row.note;
        EXPECT_NEAR(b.x2, row.end.x2, 1e-12) << row.note;
    }
}

TEST(BracketRoot, LowerEnd) {
    std::vector<double> tried;
    const auto f = [&](double x) {
        tried.push_back(x);
        return x + 10;
    };
    // Plain objective: down to -0.3, scaled to -0.03, and so on; never reaches -10.
    Bracket b{1, 2};
    EXPECT_EQ(bracket_root(f, b), kBracketNotFound);
    ASSERT_EQ(tried.size(), 52u);
    EXPECT_NEAR(tried[2], -0.03, 1e-15);
    EXPECT_NEAR(tried[3], 0.1 * (-0.03 - 1.3 * 2.03), 1e-15);
    EXPECT_EQ(b.x2, 2.0);
    EXPECT_GT(b.x1, -0.34);
    // A price search: the end drops to a tenth of its last positive value instead.
    tried.clear();
    b = {1, 2};
    EXPECT_EQ(bracket_root(f, b, LowerEnd::kPositive), kBracketNotFound);
    EXPECT_NEAR(tried[2], 0.1, 1e-15);
    for (double x : tried) EXPECT_GT(x, 0.0);
    // A move that lands exactly on 0 counts as falling to zero: from (13, 23) the lower end
    // would be 13 - 1.3 * 10 = 0, and becomes a tenth of 13 instead.
    tried.clear();
    b = {13, 23};
    bracket_root(f, b, LowerEnd::kPositive);
    EXPECT_EQ(tried[2], 1.3);
}

TEST(BrentRoot, ConvergesOrSaysWhy) {
    const auto square = [](double x) { return x * x - 2; };
    Bracket b{1, 2};
    EXPECT_EQ(brent_root(square, b), kRootFound);
    EXPECT_NEAR(b.x1, 1.4142136, 5e-7);
    EXPECT_EQ(b.x1, b.x2);

    b = {2, 3};
    EXPECT_EQ(brent_root(square, b), kRootNotBracketed);
    EXPECT_EQ(b.x1, 2.0);
    EXPECT_EQ(b.x2, 3.0);

    // A jump at 1 inside a huge interval: 100 halvings cannot reach 5e-7.
    const auto step = [](double x) { return x < 1 ? -1.0 : 1.0; };
    b = {-1e30, 1e30};
    EXPECT_EQ(brent_root(step, b), kRootNotConverged);
    EXPECT_LE(b.x1, 1.0);
    EXPECT_GE(b.x2, 1.0);

    const auto nan_end = [](double x) { return x > 1 ? std::nan("") : x; };
    b = {-1, 2};
    EXPECT_EQ(brent_root(nan_end, b), kRootNotBracketed);
}

TEST(BrentSolve, TargetsCapsAndStatuses) {
    const auto cube = [](double x) { return x * x * x; };
    EXPECT_NEAR(brent_solve(cube, 0, 2, 1e-10, 8.0 / 27, 100), 2.0 / 3, 1e-9);
    EXPECT_EQ(brent_solve(cube, 1, 2, 1e-10, 0.5, 100), kSolveNotBracketed);
    EXPECT_EQ(brent_solve(cube, 0.5, 2, 1e-10, 0.5 * 0.5 * 0.5, 100), 0.5) << "a zero at an end is bracketed";
    EXPECT_EQ(brent_solve(cube, 0, 2, 1e-10, 1, 0), kSolveNotConverged);
    EXPECT_EQ(brent_solve(cube, 0, 2, 1e-10, 1, -5), kSolveNotConverged);
    EXPECT_EQ(brent_solve(cube, 0, 2, 1e-14, 1, 3), kSolveNotConverged);
    // Tolerance 6e-8 |x| + tol / 2.
    EXPECT_NEAR(brent_solve(cube, 0, 2, 0.01, 1, 100), 1.0, 0.005 + 1e-7);
    EXPECT_TRUE(std::isnan(brent_solve([](double x) { return std::log(x); }, -1, 2, 1e-8, 0, 100)));
}

}  // namespace
