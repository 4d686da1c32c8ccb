// One-dimensional root finding: a bracket-expanding search and two forms of Brent's method
// (inverse quadratic interpolation, secant and bisection; Brent 1973, as in Numerical Recipes
// zbrac and zbrent), differing in tolerance, iteration cap and how they report failure.
#pragma once

#include <type_traits>

// A non-owning reference to any callable double(double): the objective with the caller's fixed
// arguments bound. It must not outlive the callable it refers to.
class Objective {
public:
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, Objective>)
    Objective(const F& f)  // NOLINT: any callable converts
        : callable_(&f), call_([](const void* c, double x) { return (*static_cast<const F*>(c))(x); }) {}
    double operator()(double x) const { return call_(callable_, x); }

private:
    const void* callable_;
    double (*call_)(const void*, double);
};

// A search interval, updated in place by bracket_root and brent_root.
struct Bracket {
    double x1;
    double x2;
};

// Statuses of bracket_root and brent_root.
constexpr int kRootFound = 0;
constexpr int kBracketNotFound = -1;     // bracket_root: 50 expansions without a sign change
constexpr int kRootNotBracketed = -10;   // brent_root: no sign change between the ends
constexpr int kRootNotConverged = -11;   // brent_root: 100 iterations without convergence

// What brent_solve returns instead of a root.
constexpr double kSolveNotBracketed = -1.0;
constexpr double kSolveNotConverged = -2.0;

// How bracket_root moves a lower end that falls to zero or below.
constexpr double kLowerEndShrink = 0.1;
enum class LowerEnd {
    kScaled,    // scaled by 0.1, so it stays non-positive: for an objective defined everywhere
    kPositive,  // set to 0.1 times its last positive value: for an objective of a price
};

// Widens b by factor 1.3 steps until f changes sign between its ends, at most 50 steps: a
// negative value moves the upper end up, a non-negative one the lower end down (suits an
// increasing f). Equal ends start as (0, 0.0001) at zero, else (x1, 1.3 x1).
// Returns kRootFound or kBracketNotFound; b holds the last interval either way.
int bracket_root(Objective f, Bracket& b, LowerEnd lower = LowerEnd::kScaled);

// Root of f in b to 6e-8 |x| + 5e-7, at most 100 iterations. kRootFound with the root in both
// ends; kRootNotBracketed when f has the same sign at both ends (or is not a number at either),
// b unchanged; kRootNotConverged when the iterations run out or f stops being a number, b then
// the last interval known to enclose the root.
int brent_root(Objective f, Bracket& b);

// x in [x1, x2] with f(x) = target, to 6e-8 |x| + tol / 2, at most max_iter iterations; a zero
// of f - target at either end counts as bracketed. kSolveNotBracketed when f - target has the
// same strict sign at both ends, kSolveNotConverged when the iterations run out; NaN when f is
// not a number at an end or on the way (the inputs admit no answer).
double brent_solve(Objective f, double x1, double x2, double tol, double target, int max_iter);
