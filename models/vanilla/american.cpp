// American calls and puts by the quadratic approximation of Barone-Adesi and Whaley (1987,
// Journal of Finance 42): the European value plus A (S/S*)^e, with the critical price S* from a
// bracketed Brent search; sensitivities in closed form (quick) or by bumping and solving again.
#include "models/vanilla/american.h"

#include <cmath>
#include <limits>

#include "models/vanilla/european.h"
#include "numerics/normal.h"
#include "numerics/root_finding.h"

namespace {

constexpr double kMinRate = 0.00001;       // floor of r and q once r is not exactly 0
constexpr double kCallBracketTop = 2.0;    // the call's critical price is first sought in (K, 2K)
constexpr double kPutBracketBottom = 1.4;  // the put's in (K / 1.4, K)
constexpr double kWidening = 0.001;        // added on each side before every search
constexpr double kBump = 0.0001;           // absolute bump of sigma, T, r and q in full mode

// Slots of a ResultSlots record, in its field order (elements 0, 1, 2, 7, 6, 3, 4, 5).
enum Slot { kPrice, kDelta, kGamma, kDeltaDecay, kDeltaVol, kVega, kRateSens, kTheta };

// The euro_greeks selector behind each slot.
constexpr int kSlotSelector[ResultSlots::kSlots] = {
    kEuroValue, kEuroDelta, kEuroGamma, kEuroDeltaDecay,
    kEuroDeltaVol, kEuroVega, kEuroMinusTValue, kEuroTheta};

struct Inputs {
    double S, K, T, r, q, sigma;
    bool call;
    double sign() const { return call ? 1.0 : -1.0; }
};

void put_slot(const ResultSlots& out, Slot s, double v) { *out.slot[s] = v; }
double slot_value(const ResultSlots& out, Slot s) { return *out.slot[s]; }

// Price and delta as given, every other slot 0.
void write_flat(const ResultSlots& out, double price, double delta) {
    put_slot(out, kPrice, price);
    put_slot(out, kDelta, delta);
    for (int s = kGamma; s < ResultSlots::kSlots; ++s) put_slot(out, static_cast<Slot>(s), 0.0);
}

double intrinsic(const Inputs& in) { return std::fmax(in.sign() * (in.S - in.K), 0.0); }

// European value and sensitivities in closed form, each slot as euro_greeks gives it (delta
// decay included: the change of delta as time to expiry shrinks, per year). Without time or
// volatility: the undiscounted intrinsic value, delta +-exp(-rT) in the money while T > 0.
void european(const Inputs& in, const ResultSlots& out) {
    if (in.T <= 0 || in.sigma <= 0) {
        const bool in_money = in.sign() * (in.S - in.K) > 0;
        write_flat(out, intrinsic(in), in.T > 0 && in_money ? in.sign() * std::exp(-in.r * in.T) : 0.0);
        return;
    }
    for (int s = 0; s < ResultSlots::kSlots; ++s) {
        put_slot(out, static_cast<Slot>(s),
                 euro_greeks(in.S, in.K, in.T, in.r, in.q, in.sigma, in.call, kSlotSelector[s]));
    }
}

// The critical-price problem for carry b = r - q: the exponents q1 < 0 < q2 of the quadratic
// approximation, and the equation whose zero is the critical price.
struct CriticalPrice {
    const Inputs& in;
    double b;
    double exponent;  // q2 for a call, q1 for a put

    explicit CriticalPrice(const Inputs& inputs) : in(inputs), b(inputs.r - inputs.q) {
        const double s2 = in.sigma * in.sigma;
        const double m = 2 * in.r / s2;
        const double n = 2 * b / s2;
        const double k = 1 - std::exp(-in.r * in.T);
        const double root = std::sqrt((n - 1) * (n - 1) + 4 * m / k);
        exponent = in.call ? (-(n - 1) + root) / 2 : (-(n - 1) - root) / 2;
    }

    double d1(double x) const {
        return (std::log(x / in.K) + (b + in.sigma * in.sigma / 2) * in.T) / (in.sigma * std::sqrt(in.T));
    }

    // A of the premium A (S / S*)^e for S* = x: x (1 - e^((b-r)T) N(phi d1(x))) / (phi e),
    // phi = +1 for a call, -1 for a put.
    double premium_scale(double x) const {
        return x * (1 - std::exp((b - in.r) * in.T) * norm_cdf(in.sign() * d1(x))) / (in.sign() * exponent);
    }

    // Zero at the critical price. Call: x - K - c(x) - A(x); put: x + p(x) + A(x) - K, with the
    // European values at yield r - b.
    double operator()(double x) const {
        const double q = in.r - b;
        if (in.call) return x - in.K - bs_call(x, in.K, in.T, in.r, q, in.sigma) - premium_scale(x);
        return x + bs_put(x, in.K, in.T, in.r, q, in.sigma) + premium_scale(x) - in.K;
    }
};

// Moves the bracket out by kWidening on each side, keeping the lower end a positive price.
void widen(Bracket& b) {
    b.x1 = b.x1 - kWidening > 0 ? b.x1 - kWidening : kLowerEndShrink * b.x1;
    b.x2 += kWidening;
}

// The premium evaluator: solves for the critical price from the bracket (left at the root for
// the next solve), then writes the exercise value beyond it, or the European outputs plus the
// premium's value, delta and gamma; in full mode slots 3 to 7 from bumped solves instead.
// Returns the solver's status; a failed solve writes nothing.
int premium(Bracket& bracket, const Inputs& in, const ResultSlots& out, int mode) {
    // The critical-price equation needs time, volatility and a positive strike.
    if (!(in.T > 0 && in.sigma > 0 && in.K > 0)) return kRootNotBracketed;
    const CriticalPrice equation(in);
    widen(bracket);
    bracket_root(equation, bracket, LowerEnd::kPositive);  // a failed widening leaves it to Brent
    const int status = brent_root(equation, bracket);
    if (status != kRootFound) return status;
    const double critical = bracket.x1;
    if (in.call ? in.S >= critical : in.S <= critical) {
        write_flat(out, in.sign() * (in.S - in.K), in.sign());
        return kRootFound;
    }
    const double e = equation.exponent;
    const double value = equation.premium_scale(critical) * std::pow(in.S / critical, e);
    const double delta = value * e / in.S;
    const double gamma = value * e * (e - 1) / (in.S * in.S);

    // Full mode: price and delta again for sigma + h, T - h, and r, q + h, each search starting
    // where the one before left the bracket. A failed search leaves NaN behind.
    PricingResult bumped_block[3];
    ResultSlots bumped[3];
    if (mode != kAmericanQuick) {
        const Inputs shifted[3] = {
            {in.S, in.K, in.T, in.r, in.q, in.sigma + kBump, in.call},
            {in.S, in.K, in.T - kBump, in.r, in.q, in.sigma, in.call},
            {in.S, in.K, in.T, in.r + kBump, in.q + kBump, in.sigma, in.call},
        };
        for (int i = 0; i < 3; ++i) {
            for (double& v : bumped_block[i].v) v = std::numeric_limits<double>::quiet_NaN();
            bumped[i] = slots_into(bumped_block[i], nullptr);
            premium(bracket, shifted[i], bumped[i], kAmericanQuick);
        }
    }
    european(in, out);
    put_slot(out, kPrice, slot_value(out, kPrice) + value);
    put_slot(out, kDelta, slot_value(out, kDelta) + delta);
    put_slot(out, kGamma, slot_value(out, kGamma) + gamma);
    if (mode == kAmericanQuick) return kRootFound;

    const double price0 = slot_value(out, kPrice), delta0 = slot_value(out, kDelta);
    const auto slope = [&](const ResultSlots& moved, Slot s, double base) {
        return (slot_value(moved, s) - base) / kBump;
    };
    const ResultSlots &vol_up = bumped[0], &time_down = bumped[1], &rates_up = bumped[2];
    put_slot(out, kVega, slope(vol_up, kPrice, price0));
    put_slot(out, kRateSens, slope(rates_up, kPrice, price0));
    put_slot(out, kTheta, slope(time_down, kPrice, price0));
    put_slot(out, kDeltaVol, slope(vol_up, kDelta, delta0));
    put_slot(out, kDeltaDecay, slope(time_down, kDelta, delta0));
    return kRootFound;
}

}  // namespace

void american_baw(double S, double K, double T, double r, double q, double sigma, int call,
                  const ResultSlots& out, int mode) {
    Inputs in{S, K, T, r, q, sigma, call != 0};
    if (!(T > 0 && sigma > 0)) {
        write_flat(out, intrinsic(in), T > 0 && in.sign() * (S - K) > 0 ? in.sign() : 0.0);
        return;
    }
    // Without interest early exercise never pays: the European value, inputs untouched.
    if (r == 0) {
        european(in, out);
        return;
    }
    if (in.r < kMinRate) in.r = kMinRate;
    if (in.q < kMinRate) in.q = kMinRate;
    Bracket bracket = in.call ? Bracket{K, kCallBracketTop * K} : Bracket{K / kPutBracketBottom, K};
    premium(bracket, in, out, mode);
}
