/*
 * Prices a spread option between two baskets: each basket becomes one lognormal (forward and
 * volatility from basvolt, correlation from bascorr), and the spread of the two is valued by
 * sprdopt_carry with no carry. basket_spread_greeks first checks the indices, then settles expiry
 * (T <= 0) through expired. Otherwise it copies every input into BasketSpreadInputs and
 * finite-differences the whole valuation on bumped copies. Asset indices run from 1 over A's
 * assets and then B's. For the correlation output, i is a 1-based position in the packed C.
 */
#include "models/twoasset/basket_spread.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "models/twoasset/basket.h"
#include "models/twoasset/spread_option.h"

namespace {

// The bumps are powers of two, so the divisions only rescale.
constexpr double kBump = 0x1p-15;
constexpr double kTwoBumps = 0x1p-14;
constexpr double kBumpSquared = 0x1p-30;

double sum_of(const double* x, int n) {
    double sum = 0.0;
    for (int k = 0; k < n; ++k) sum += x[k];
    return sum;
}

// A copy of every input, so that bumps never touch the caller's arrays.
struct BasketSpreadInputs {
    std::vector<double> FA, FB, sigmaA, sigmaB, WA, WB, TsA, TsB, C;
    double K, r, T;
    int OptType, nA, nB;

    double value() const {
        return basket_spread(FA.data(), FB.data(), sigmaA.data(), sigmaB.data(), WA.data(),
                             WB.data(), TsA.data(), TsB.data(), C.data(), K, r, T, OptType, nA,
                             nB);
    }
    // Asset k of the joined list, from 1.
    double& price(int k) { return k <= nA ? FA[k - 1] : FB[k - nA - 1]; }
    double& vol(int k) { return k <= nA ? sigmaA[k - 1] : sigmaB[k - nA - 1]; }
    // T and every settlement time moved together.
    void shift_times(double dt) {
        // T and each settlement time move together, so the gap between them stays fixed and only
        // time to expiry changes.
        T += dt;
        for (double& t : TsA) t += dt;
        for (double& t : TsB) t += dt;
    }
};

// The value with the copy of the inputs changed by move.
template <class Move>
double moved(const BasketSpreadInputs& in, Move move) {
    // Each evaluation starts from a fresh copy, so a bump never carries into the next evaluation.
    BasketSpreadInputs b = in;
    move(b);
    return b.value();
}

// The price of asset i raised by one bump.
auto price_up(int i) {
    return [i](BasketSpreadInputs& b) { b.price(i) += kBump; };
}

// Derivative in the price of asset i at the inputs.
double delta(const BasketSpreadInputs& in, int i) {
    return (moved(in, price_up(i)) - moved(in, [i](auto& b) { b.price(i) -= kBump; })) / kTwoBumps;
}

// (f(both moves) - f(first) - f(second) + f0) / h^2: a mixed second derivative.
template <class First, class Second>
double mixed_difference(const BasketSpreadInputs& in, First first, Second second) {
    const double both = moved(in, [&](BasketSpreadInputs& b) {
        first(b);
        second(b);
    });
    // A forward mixed difference, first order in the bump, with the base value computed again.
    return (both - moved(in, first) - moved(in, second) + in.value()) / kBumpSquared;
}

double expired(const double* FA, const double* FB, const double* WA, const double* WB, double K,
               double T, int OptType, int RetType, int i, int nA, int nB) {
    const double sumA = sum_of(WA, nA);
    const double sumB = sum_of(WB, nB);
    // A zero weight sum in either basket gives -1.0 before anything else, including the T < 0
    // check.
    if (sumA == 0.0 || sumB == 0.0) return -1.0;
    // At T < 0 every output is 0. At T == 0 only the value and delta can be nonzero.
    if (T < 0.0 || (RetType != kBasketSpreadValue && RetType != kBasketSpreadDelta)) return 0.0;
    double FBA = 0.0, FBB = 0.0;
    for (int k = 0; k < nA; ++k) FBA += FA[k] * WA[k];
    for (int k = 0; k < nB; ++k) FBB += FB[k] * WB[k];
    const bool call = OptType != 0;
    const double payoff = call ? FBA - FBB - K : K - (FBA - FBB);
    if (payoff <= 0.0) return 0.0;
    if (RetType == kBasketSpreadValue) return payoff;
    // The intrinsic value moves one for one with basket A's sum, so an asset of A carries its
    // own weight; basket B's assets carry their share of B's weights.
    const double sign = call ? 1.0 : -1.0;
    return i <= nA ? sign * WA[i - 1] : -sign * WB[i - nA - 1] / sumB;
}

}  // namespace

double basket_spread(const double* FA, const double* FB, const double* sigmaA,
                     const double* sigmaB, const double* WA, const double* WB, const double* TsA,
                     const double* TsB, const double* C, double K, double r, double T,
                     int OptType, int nA, int nB) {
    // C holds A's triangle, B's triangle, then nB rows of nA cross correlations, the layout
    // bascorr expects.
    const double* CB = C + packed_correlation_count(nA);
    const double FBA = basvolt(FA, sigmaA, WA, TsA, C, T, 1, nA);
    const double FBB = basvolt(FB, sigmaB, WB, TsB, CB, T, 1, nB);
    const double sigmaBA = basvolt(FA, sigmaA, WA, TsA, C, T, 0, nA);
    const double sigmaBB = basvolt(FB, sigmaB, WB, TsB, CB, T, 0, nB);
    const double rhoAB = bascorr(FA, FB, sigmaA, sigmaB, WA, WB, TsA, TsB, C, T, nA, nB);
    // r is passed as the rate and as both carries, so the basket forwards get no drift; 0 picks
    // the value output.
    return sprdopt_carry(FBA, FBB, K, r, r, r, sigmaBA, sigmaBB, rhoAB, T, OptType, 0);
}

bool basket_spread_indices_valid(int RetType, int i, int j, int nA, int nB) {
    const int assets = nA + nB;
    auto asset = [assets](int k) { return k >= 1 && k <= assets; };
    switch (RetType) {
        case kBasketSpreadDelta:
        case kBasketSpreadVega:
        case kBasketSpreadCharm: return asset(i);
        case kBasketSpreadGamma:
        case kBasketSpreadVanna: return asset(i) && asset(j);
        // The packed count over all assets equals the length of C: for nA = 2 and nB = 1, 1 + 0 +
        // 2 = 3 = 3·2/2.
        case kBasketSpreadCorrelation: return i >= 1 && i <= packed_correlation_count(assets);
        default: return true;
    }
}

double basket_spread_greeks(const double* FA, const double* FB, const double* sigmaA,
                            const double* sigmaB, const double* WA, const double* WB,
                            const double* TsA, const double* TsB, const double* C, double K,
                            double r, double T, int OptType, int RetType, int i, int j, int nA,
                            int nB) {
    if (!basket_spread_indices_valid(RetType, i, j, nA, nB)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    // Expiry is settled before the RetType range check, so an unknown RetType at T <= 0 gives 0
    // rather than kSpreadUnknownOutput.
    if (T <= 0.0) return expired(FA, FB, WA, WB, K, T, OptType, RetType, i, nA, nB);
    if (RetType < kBasketSpreadValue || RetType > kBasketSpreadCorrelation) {
        return kSpreadUnknownOutput;
    }
    const int packed = packed_correlation_count(nA + nB);
    const BasketSpreadInputs in = {{FA, FA + nA}, {FB, FB + nB}, {sigmaA, sigmaA + nA},
                                   {sigmaB, sigmaB + nB}, {WA, WA + nA}, {WB, WB + nB},
                                   {TsA, TsA + nA}, {TsB, TsB + nB}, {C, C + packed},
                                   K, r, T, OptType, nA, nB};
    switch (RetType) {
        case kBasketSpreadValue: return in.value();
        case kBasketSpreadDelta: return delta(in, i);
        case kBasketSpreadGamma:
            // For i == j, a central second difference; for distinct assets, the forward mixed
            // difference.
            if (i == j) {
                return (moved(in, price_up(i)) + moved(in, [i](auto& b) { b.price(i) -= kBump; }) -
                        2 * in.value()) / kBumpSquared;
            }
            return mixed_difference(in, price_up(i), price_up(j));
        case kBasketSpreadVega: {
            const double f0 = in.value();
            const double up = moved(in, [i](auto& b) { b.vol(i) += kBump; });
            const double up2 = moved(in, [i](auto& b) { b.vol(i) += 2 * kBump; });
            // A one-sided three-point difference, second order in the bump. It only raises the
            // volatility, so a zero volatility is never bumped below zero.
            return (4 * up - up2 - 3 * f0) / kTwoBumps;
        }
        case kBasketSpreadRate:
            return (moved(in, [](auto& b) { b.r += kBump; }) -
                    moved(in, [](auto& b) { b.r -= kBump; })) / kTwoBumps;
        case kBasketSpreadTheta:
            // Value with times shortened less value with times lengthened, so theta is the change
            // per year as expiry comes nearer.
            return (moved(in, [](auto& b) { b.shift_times(-kBump); }) -
                    moved(in, [](auto& b) { b.shift_times(kBump); })) / kTwoBumps;
        case kBasketSpreadVanna:
            return mixed_difference(in, price_up(i), [j](auto& b) { b.vol(j) += kBump; });
        case kBasketSpreadCharm: {
            BasketSpreadInputs earlier = in, later = in;
            earlier.shift_times(-kBump);
            later.shift_times(kBump);
            // The same time shift as theta, applied to the central delta of asset i.
            return (delta(earlier, i) - delta(later, i)) / kTwoBumps;
        }
        default: {
            // Central where both bumps stay strictly inside (-1, 1), one-sided otherwise.
            const double c = in.C[i - 1];
            const bool up_inside = c + kBump < 1.0;
            const bool down_inside = c - kBump > -1.0;
            // Each call sets correlation i - 1 of the copy to x and revalues.
            auto at = [&in, i](double x) { return moved(in, [i, x](auto& b) { b.C[i - 1] = x; }); };
            if (up_inside && down_inside) return (at(c + kBump) - at(c - kBump)) / kTwoBumps;
            if (up_inside) return (at(c + kBump) - in.value()) / kBump;
            return (in.value() - at(c - kBump)) / kBump;
        }
    }
}
