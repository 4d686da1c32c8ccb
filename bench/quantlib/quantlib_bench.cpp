// Our models beside QuantLib's on the models both have, on the same inputs, in one process:
// Pair/<model>/ours and Pair/<model>/quantlib. Each side computes what a caller gets for the inputs
// (QuantLib's formula functions from the raw inputs, its engines through the instrument, forced
// to recalculate every iteration), and reports its price in the counter "price" so that the report
// shows the difference beside the cost. Times: QuantLib's maturities are whole days on
// Actual/365 Fixed; ours get the same year fraction (as days times 365.25 / 365 where a model
// takes days).
#include <benchmark/benchmark.h>

#include <ql/exercise.hpp>
#include <ql/experimental/exoticoptions/analyticcompoundoptionengine.hpp>
#include <ql/experimental/exoticoptions/compoundoption.hpp>
#include <ql/instruments/barrieroption.hpp>
#include <ql/instruments/basketoption.hpp>
#include <ql/instruments/lookbackoption.hpp>
#include <ql/instruments/vanillaoption.hpp>
#include <ql/pricingengines/barrier/analyticbarrierengine.hpp>
#include <ql/pricingengines/basket/kirkengine.hpp>
#include <ql/pricingengines/basket/stulzengine.hpp>
#include <ql/pricingengines/blackcalculator.hpp>
#include <ql/pricingengines/blackformula.hpp>
#include <ql/pricingengines/lookback/analyticcontinuousfloatinglookback.hpp>
#include <ql/pricingengines/vanilla/analyticeuropeanengine.hpp>
#include <ql/pricingengines/vanilla/baroneadesiwhaleyengine.hpp>
#include <ql/pricingengines/vanilla/binomialengine.hpp>
#include <ql/processes/blackscholesprocess.hpp>
#include <ql/quotes/simplequote.hpp>
#include <ql/termstructures/volatility/equityfx/blackconstantvol.hpp>
#include <ql/termstructures/yield/flatforward.hpp>
#include <ql/time/calendars/nullcalendar.hpp>
#include <ql/time/daycounters/actual365fixed.hpp>

#include <cmath>
#include <functional>
#include <string>

#include "bench/bench_support.h"
#include "models/path/barrier_option.h"
#include "models/path/compound_option.h"
#include "models/path/lookback_option.h"
#include "models/path/payoff_variants.h"
#include "models/pricing_result.h"
#include "models/twoasset/rainbow_option.h"
#include "models/twoasset/spread_option.h"
#include "models/vanilla/american.h"
#include "models/vanilla/binomial.h"
#include "models/vanilla/european.h"

namespace {

namespace ql = QuantLib;

const ql::Date kToday(15, ql::June, 2026);
const ql::DayCounter kDays = ql::Actual365Fixed();

ql::Date today() {
    ql::Settings::instance().evaluationDate() = kToday;
    return kToday;
}

// A flat Black-Scholes-Merton market: spot, rate, yield and volatility as quotes.
struct Market {
    ql::ext::shared_ptr<ql::SimpleQuote> spot;
    ql::ext::shared_ptr<ql::GeneralizedBlackScholesProcess> process;
    Market(double S, double r, double q, double vol) {
        today();
        spot = ql::ext::make_shared<ql::SimpleQuote>(S);
        const auto curve = [](double rate) {
            return ql::Handle<ql::YieldTermStructure>(ql::ext::make_shared<ql::FlatForward>(
                kToday, ql::Handle<ql::Quote>(ql::ext::make_shared<ql::SimpleQuote>(rate)), kDays));
        };
        const ql::Handle<ql::BlackVolTermStructure> vols(ql::ext::make_shared<ql::BlackConstantVol>(
            kToday, ql::NullCalendar(), ql::Handle<ql::Quote>(ql::ext::make_shared<ql::SimpleQuote>(vol)),
            kDays));
        process = ql::ext::make_shared<ql::BlackScholesMertonProcess>(ql::Handle<ql::Quote>(spot),
                                                                      curve(q), curve(r), vols);
    }
};

// Year fraction of n days on the QuantLib side; the same span in our days of 365.25 a year.
double ql_years(int days) { return days / 365.0; }
double our_days(int days) { return ql_years(days) * 365.25; }

// Times the instrument's engine: every iteration recalculates it from its quotes.
void time_instrument(benchmark::State& state, ql::Instrument& instrument) {
    clear_upper_halves();
    for (auto _ : state) {
        instrument.recalculate();
        benchmark::DoNotOptimize(instrument.NPV());
    }
    state.counters["price"] = instrument.NPV();
}

// Times one of our routines on inputs made opaque every iteration.
template <int N, class F>
void time_ours(benchmark::State& state, double (&in)[N], F model) {
    clear_upper_halves();
    for (auto _ : state) {
        hide(in);
        benchmark::DoNotOptimize(model(in));
    }
    state.counters["price"] = model(in);
}

void pair(const std::string& name, std::function<void(benchmark::State&)> ours,
          std::function<void(benchmark::State&)> theirs) {
    benchmark::RegisterBenchmark(("Pair/" + name + "/ours").c_str(), ours);
    benchmark::RegisterBenchmark(("Pair/" + name + "/quantlib").c_str(), theirs);
}

// --- the European option: S 100, K 100, one year, r 5 %, q 2 %, vol 20 %, a call.
constexpr int kYear = 365;

void european_pairs() {
    // The value alone, against blackFormula on the forward and discount it needs.
    pair("european_value",
         [](benchmark::State& s) {
             double in[] = {100, 100, ql_years(kYear), 0.05, 0.02, 0.2};
             time_ours(s, in, [](const double* a) { return euro_greeks(a[0], a[1], a[2], a[3], a[4], a[5], 1, kEuroValue); });
         },
         [](benchmark::State& s) {
             double in[] = {100, 100, ql_years(kYear), 0.05, 0.02, 0.2};
             time_ours(s, in, [](const double* a) {
                 const double discount = std::exp(-a[3] * a[2]);
                 const double forward = a[0] * std::exp(-a[4] * a[2]) / discount;
                 return ql::blackFormula(ql::Option::Call, a[1], forward, a[5] * std::sqrt(a[2]), discount);
             });
         });
    // Value, delta, gamma, vega, theta and rho: six of our calls against one BlackCalculator.
    pair("european_greeks",
         [](benchmark::State& s) {
             double in[] = {100, 100, ql_years(kYear), 0.05, 0.02, 0.2};
             time_ours(s, in, [](const double* a) {
                 double sum = 0;
                 for (int sel : {kEuroValue, kEuroDelta, kEuroGamma, kEuroVega, kEuroTheta, kEuroRho}) {
                     sum += euro_greeks(a[0], a[1], a[2], a[3], a[4], a[5], 1, sel);
                 }
                 return sum;
             });
         },
         [](benchmark::State& s) {
             double in[] = {100, 100, ql_years(kYear), 0.05, 0.02, 0.2};
             time_ours(s, in, [](const double* a) {
                 const double discount = std::exp(-a[3] * a[2]);
                 const double growth = std::exp(-a[4] * a[2]);
                 const ql::BlackCalculator c(ql::Option::Call, a[1], a[0] * growth / discount,
                                             a[5] * std::sqrt(a[2]), discount);
                 return c.value() + c.delta(a[0]) + c.gamma(a[0]) + c.vega(a[2]) +
                        c.theta(a[0], a[2]) + c.rho(a[2]);
             });
         });
    // The instrument path: a European option priced by AnalyticEuropeanEngine.
    pair("european_engine",
         [](benchmark::State& s) {
             double in[] = {100, 100, ql_years(kYear), 0.05, 0.02, 0.2};
             time_ours(s, in, [](const double* a) { return euro_greeks(a[0], a[1], a[2], a[3], a[4], a[5], 1, kEuroValue); });
         },
         [](benchmark::State& s) {
             Market m(100, 0.05, 0.02, 0.2);
             ql::VanillaOption option(ql::ext::make_shared<ql::PlainVanillaPayoff>(ql::Option::Call, 100),
                                      ql::ext::make_shared<ql::EuropeanExercise>(kToday + kYear));
             option.setPricingEngine(ql::ext::make_shared<ql::AnalyticEuropeanEngine>(m.process));
             time_instrument(s, option);
         });
    // Cash-or-nothing: 10 paid if S 100 ends below 80 in 274 days (r 6 %, q 6 %, vol 35 %).
    pair("digital",
         [](benchmark::State& s) {
             double in[] = {10, 100, 80, ql_years(274), 0.06, 0.06, 0.35};
             time_ours(s, in, [](const double* a) { return a[0] * digital_value(a[1], a[2], a[3], a[4], a[5], a[6], 0); });
         },
         [](benchmark::State& s) {
             Market m(100, 0.06, 0.06, 0.35);
             ql::VanillaOption option(ql::ext::make_shared<ql::CashOrNothingPayoff>(ql::Option::Put, 80, 10),
                                      ql::ext::make_shared<ql::EuropeanExercise>(kToday + 274));
             option.setPricingEngine(ql::ext::make_shared<ql::AnalyticEuropeanEngine>(m.process));
             time_instrument(s, option);
         });
}

// --- American put: S 95, K 100, 183 days, r 7 %, q 3 %, vol 30 %.
constexpr int kHalfYear = 183;

ql::VanillaOption american_put() {
    return ql::VanillaOption(ql::ext::make_shared<ql::PlainVanillaPayoff>(ql::Option::Put, 100),
                             ql::ext::make_shared<ql::AmericanExercise>(kToday, kToday + kHalfYear));
}

void american_pairs() {
    pair("baw",
         [](benchmark::State& s) {
             double in[] = {95, 100, ql_years(kHalfYear), 0.07, 0.03, 0.3};
             time_ours(s, in, [](const double* a) {
                 PricingResult out;
                 double scratch = 0;
                 american_baw(a[0], a[1], a[2], a[3], a[4], a[5], 0, slots_into(out, &scratch), kAmericanQuick);
                 return out[0];
             });
         },
         [](benchmark::State& s) {
             Market m(95, 0.07, 0.03, 0.3);
             ql::VanillaOption option = american_put();
             option.setPricingEngine(ql::ext::make_shared<ql::BaroneAdesiWhaleyApproximationEngine>(m.process));
             time_instrument(s, option);
         });
    for (int steps : {100, 1000}) {
        const auto ours = [steps](benchmark::State& s) {
            double in[] = {95, 100, ql_years(kHalfYear), 0.07, 0.03, 0.3};
            time_ours(s, in, [steps](const double* a) {
                double out[kBinomialOutputs];
                binomial_american(a[0], a[1], a[2], a[3], a[4], a[5], 0, out, kBinomialPriceOnly, steps);
                return out[kBinomialPrice];
            });
        };
        pair("binomial_trigeorgis/" + std::to_string(steps), ours, [steps](benchmark::State& s) {
            Market m(95, 0.07, 0.03, 0.3);
            ql::VanillaOption option = american_put();
            option.setPricingEngine(ql::ext::make_shared<ql::BinomialVanillaEngine<ql::Trigeorgis>>(m.process, steps));
            time_instrument(s, option);
        });
        pair("binomial_crr/" + std::to_string(steps), ours, [steps](benchmark::State& s) {
            Market m(95, 0.07, 0.03, 0.3);
            ql::VanillaOption option = american_put();
            option.setPricingEngine(
                ql::ext::make_shared<ql::BinomialVanillaEngine<ql::CoxRossRubinstein>>(m.process, steps));
            time_instrument(s, option);
        });
    }
}

// --- path models.
void path_pairs() {
    // Down-and-out call, S 100, K 100, barrier 95, no rebate, one year, r 5 %, q 2 %, vol 20 %.
    // Our model compounds the carry once a year, QuantLib continuously: the prices differ.
    pair("barrier",
         [](benchmark::State& s) {
             double in[] = {100, 100, 0.2, 0.05, 0.02, our_days(kYear), 95, 0};
             time_ours(s, in, [](const double* a) { return brrr_value(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], 1, 0); });
         },
         [](benchmark::State& s) {
             Market m(100, 0.05, 0.02, 0.2);
             ql::BarrierOption option(ql::Barrier::DownOut, 95, 0,
                                      ql::ext::make_shared<ql::PlainVanillaPayoff>(ql::Option::Call, 100),
                                      ql::ext::make_shared<ql::EuropeanExercise>(kToday + kYear));
             option.setPricingEngine(ql::ext::make_shared<ql::AnalyticBarrierEngine>(m.process));
             time_instrument(s, option);
         });
    // Floating-strike lookback call: S 120, minimum so far 100, 183 days, r 10 %, q 0, vol 30 %.
    pair("lookback_floating",
         [](benchmark::State& s) {
             double in[] = {120, 100, 0.1, 0, 0.3, our_days(kHalfYear)};
             time_ours(s, in, [](const double* a) { return lkbk_value(a[0], a[1], a[2], a[3], a[4], a[5], 1, 365.25); });
         },
         [](benchmark::State& s) {
             Market m(120, 0.1, 0, 0.3);
             ql::ContinuousFloatingLookbackOption option(100, ql::ext::make_shared<ql::FloatingTypePayoff>(ql::Option::Call),
                                                         ql::ext::make_shared<ql::EuropeanExercise>(kToday + kHalfYear));
             option.setPricingEngine(ql::ext::make_shared<ql::AnalyticContinuousFloatingLookbackEngine>(m.process));
             time_instrument(s, option);
         });
    // Call on a call: 5 paid in 91 days for a call struck at 100 expiring in 183 days; S 100,
    // r 5 %, q 5 %, vol 20 % (one volatility throughout).
    pair("compound",
         [](benchmark::State& s) {
             double in[] = {100, 5, 100, our_days(91), our_days(kHalfYear), 0.05, 0.05, 0.2, 0.2};
             time_ours(s, in, [](const double* a) { return cmpdv_value(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], 1); });
         },
         [](benchmark::State& s) {
             Market m(100, 0.05, 0.05, 0.2);
             ql::CompoundOption option(ql::ext::make_shared<ql::PlainVanillaPayoff>(ql::Option::Call, 5),
                                       ql::ext::make_shared<ql::EuropeanExercise>(kToday + 91),
                                       ql::ext::make_shared<ql::PlainVanillaPayoff>(ql::Option::Call, 100),
                                       ql::ext::make_shared<ql::EuropeanExercise>(kToday + kHalfYear));
             option.setPricingEngine(ql::ext::make_shared<ql::AnalyticCompoundOptionEngine>(m.process));
             time_instrument(s, option);
         });
}

// --- two assets.
void two_asset_pairs() {
    // Call on the maximum of A 100 and B 105, strike 98, 183 days, r 5 %, yields 2 % and 3 %,
    // vols 20 % and 30 %, correlation 0.5: Stulz's formula on both sides.
    pair("rainbow_stulz",
         [](benchmark::State& s) {
             double in[] = {100, 105, 98, 0.05, 0.02, 0.03, ql_years(kHalfYear), 0.2, 0.3, 0.5};
             time_ours(s, in, [](const double* a) {
                 return rbow_value(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], kRainbowCallOnMax);
             });
         },
         [](benchmark::State& s) {
             Market a(100, 0.05, 0.02, 0.2), b(105, 0.05, 0.03, 0.3);
             ql::BasketOption option(ql::ext::make_shared<ql::MaxBasketPayoff>(
                                         ql::ext::make_shared<ql::PlainVanillaPayoff>(ql::Option::Call, 98)),
                                     ql::ext::make_shared<ql::EuropeanExercise>(kToday + kHalfYear));
             option.setPricingEngine(ql::ext::make_shared<ql::StulzEngine>(a.process, b.process, 0.5));
             time_instrument(s, option);
         });
    // Spread call on A 100 - B 90 struck at 5, 292 days, r 5 %, vols 30 % and 25 %,
    // correlation 0.5: our 55-node quadrature (exact to quadrature) against Kirk's
    // approximation. Our model carries both assets at the rate it discounts at, so A and B are
    // QuantLib's forwards.
    pair("spread_kirk",
         [](benchmark::State& s) {
             double in[] = {100, 90, 5, 0.05, 0.3, 0.25, 0.5, ql_years(292)};
             time_ours(s, in, [](const double* a) { return sprdopt(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], 1, 0); });
         },
         [](benchmark::State& s) {
             today();
             const auto curve = ql::Handle<ql::YieldTermStructure>(ql::ext::make_shared<ql::FlatForward>(
                 kToday, ql::Handle<ql::Quote>(ql::ext::make_shared<ql::SimpleQuote>(0.05)), kDays));
             const auto black = [&](double forward, double vol) {
                 return ql::ext::make_shared<ql::BlackProcess>(
                     ql::Handle<ql::Quote>(ql::ext::make_shared<ql::SimpleQuote>(forward)), curve,
                     ql::Handle<ql::BlackVolTermStructure>(ql::ext::make_shared<ql::BlackConstantVol>(
                         kToday, ql::NullCalendar(),
                         ql::Handle<ql::Quote>(ql::ext::make_shared<ql::SimpleQuote>(vol)), kDays)));
             };
             ql::BasketOption option(ql::ext::make_shared<ql::SpreadBasketPayoff>(
                                         ql::ext::make_shared<ql::PlainVanillaPayoff>(ql::Option::Call, 5)),
                                     ql::ext::make_shared<ql::EuropeanExercise>(kToday + 292));
             option.setPricingEngine(
                 ql::ext::make_shared<ql::KirkEngine>(black(100, 0.3), black(90, 0.25), 0.5));
             time_instrument(s, option);
         });
}

const int registered = [] {
    european_pairs();
    american_pairs();
    path_pairs();
    two_asset_pairs();
    return 0;
}();

}  // namespace
