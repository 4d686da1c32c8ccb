// Worksheet functions over the lattice models: AMERB with its twin xAMERB, and WARRANT.
#include "addin/frame.h"
#include "models/vanilla/binomial.h"
#include "models/day_count.h"

namespace {

constexpr int kMinSteps = 2;  // gamma reads the second level of the lattice

// Price, Strike, IntRt, Yield, Vol, ExpDays, OptType, Nsteps, RetType; OptType whole (2 is a
// call). A step count outside 2..20000, or a negative price or strike, which the lattice would
// price into a number with no meaning, leaves the result unwritten: #NUM!. The price and the
// delta come from the first lattice alone, the same numbers either way: for them the three
// bumped lattices of the other outputs are not run.
void amerb_body(const double* a, PricingResult& out) {
    const int steps = truncate_to_int(a[7]);
    if (steps < kMinSteps || steps > kBinomialMaxSteps) return;
    if (a[0] < 0 || a[1] < 0) return;
    const int ret = truncate_to_int(a[8]);
    const int mode = ret == kBinomialPrice || ret == kBinomialDelta ? kBinomialPriceOnly : kBinomialAll;
    binomial_american(a[0], a[1], a[5] / kDaysPerYear, a[2], a[3], a[4], truncate_to_int(a[6]),
                      out.v, mode, steps);
}

// Price, Strike, IntRt, Yield, Vol, toVested, toExp (years), Nwar, Nshr, WarType, RetType.
// No shares outstanding leaves no dilution ratio, and a negative price or strike no meaning:
// #NUM!.
CellResult warrant_body(const double* a, int ret) {
    if (a[8] == 0 || a[0] < 0 || a[1] < 0) return CellResult::refuse(xlerrNum);
    return warrant_sensitivity(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8],
                               truncate_to_int(a[9]), ret);
}

// What a user reads about these functions (format in addin/description.h).
constexpr const char kAmerbDoc[] = QX_DOC_PRICE QX_DOC_STRIKE QX_DOC_INTRT QX_DOC_YIELD
    QX_DOC_VOL QX_DOC_EXPDAYS QX_DOC_CALL_PUT("OptType") R"(
purpose | American call or put on an underlying with a continuous yield, on a binomial lattice of
  Nsteps steps: its value or one of its sensitivities.
Nsteps | number of time steps of the lattice, a whole number from 2 to 20000 (more steps, more
  accuracy, more time)
)" QX_DOC_RETTYPE("RetType") R"(
RetType 0 | )" QX_DOC_VALUE R"(
RetType 1 | )" QX_DOC_DELTA R"(
RetType 2 | )" QX_DOC_GAMMA R"(
RetType 3 | )" QX_DOC_VEGA R"(
RetType 4 | change of the value per unit rise of IntRt and Yield together
RetType 5 | )" QX_DOC_THETA R"(
RetType 6 | )" QX_DOC_VANNA R"(
RetType 7 | )" QX_DOC_CHARM R"(
RetType 8 | rho: change of the value per unit rise of IntRt alone, Yield held
)" QX_DOC_REFUSES_ARGUMENTS QX_DOC_REFUSES_RETTYPE("RetType", 0, 8) R"(
refuses | #NUM! for Nsteps outside 2..20000, or a negative Price or Strike
example | AMERB(100,100,0.05,0.02,0.2,365.25,0,200,0)
)";

constexpr const char kWarrantDoc[] = QX_DOC_PRICE QX_DOC_STRIKE QX_DOC_INTRT QX_DOC_YIELD
    QX_DOC_VOL R"(
purpose | Warrant on a share, exercisable on any date after vesting, whose exercise dilutes the
  shares: value of one warrant or one of its sensitivities.
toVested | years until the warrant vests (may be exercised), 0 or more
toExp | years to expiry of the warrant
Nwar | number of warrants outstanding
Nshr | number of shares outstanding
WarType | payoff: 0 a put, any other number a call (truncated to a whole number)
)" QX_DOC_RETTYPE("RetType") R"(
RetType 0 | value of one warrant, in the unit of Price
RetType 1 | )" QX_DOC_DELTA R"(
RetType 2 | )" QX_DOC_GAMMA R"(
RetType 3 | )" QX_DOC_VEGA R"(
RetType 4 | )" QX_DOC_RHO R"(
RetType 5 | theta: change of the value per year as vesting and expiry come nearer
)" QX_DOC_REFUSES_ARGUMENTS QX_DOC_REFUSES_RETTYPE("RetType", 0, 5) R"(
refuses | #NUM! when Nshr is 0, or for a negative Price or Strike
note | toVested and toExp are in years, not days. With toExp 0 or less the value is the
  intrinsic value shared over the shares and warrants.
example | WARRANT(100,100,0.05,0.02,0.2,0.5,2,1000,10000,1,0)
)";

constexpr const char kDAmerbDoc[] = R"(
purpose | American call or put on a binomial lattice: its value or one of its sensitivities, as
  AMERB.
Price | (double) price of the underlying, in the currency of the quote
Strike | (double) strike price, in the unit of Price
IntRt | (double) interest rate, continuously compounded, as a decimal a year
Yield | (double) continuous yield of the underlying, as a decimal a year
Vol | (double) volatility, as a decimal a year
ExpDays | (double) calendar days to expiry (365.25 days make a year)
OptType | (int) 0 a put, any other number a call
Nsteps | (int) number of time steps, 2 to 20000
RetType | (int) 0..8 as for AMERB
)" QX_DOC_STATUS R"(
refuses | status -1 when Price, Strike, Vol or ExpDays is below 0, Nsteps is outside 2..20000, or
  RetType is outside 0..8
note | Arguments in the same order and units as AMERB.
example | dAMERB(100, 100, 0.05, 0.02, 0.2, 365.25, 0, 200, 0, &status)
same as | AMERB(100,100,0.05,0.02,0.2,365.25,0,200,0)
)";

}  // namespace

QX_WORKSHEET(AMERB, 9,
             with_export("dAMERB", kDAmerbDoc,
                         described(kAmerbDoc, array_function(ret_type(0, 8), amerb_body))))
QX_WORKSHEET(xAMERB, 9, described(kAmerbDoc, array_function(ret_type(0, 8), amerb_body)))
QX_WORKSHEET(WARRANT, 11, described(kWarrantDoc, direct_function(ret_type(0, 5), warrant_body)))
