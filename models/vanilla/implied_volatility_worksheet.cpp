// Worksheet functions over the implied volatilities: EIMPVOL, IMPVOLAB and their x twins. The
// statuses -1 (premium not bracketed) and -2 (no convergence) are returned as numbers.
#include "addin/frame.h"
#include "models/vanilla/implied_volatility.h"
#include "models/day_count.h"

namespace {

// Smallest lattice IMPVOLAB accepts; with kAmericanImpliedMaxSteps it bounds Nsteps to 1..2000, so
// a truncated 0 or a negative count is refused before any lattice is built.
constexpr int kMinSteps = 1;

// CallPutStr, Premium, Price, Strike, ExpDays, IntRt, Yield, MaxVol, Accuracy, Maxiter.
CellResult eimpvol_body(const double* a, int) {
    // Worksheet arguments arrive in the solver's own order, so only ExpDays needs converting:
    // calendar days over kDaysPerYear give years. The option code and Maxiter are truncated to
    // whole numbers; a Maxiter above 500 is capped inside the solver, not here. The unnamed second
    // parameter is not read.
    return implied_vol_european(truncate_to_int(a[0]), a[1], a[2], a[3], a[4] / kDaysPerYear, a[5],
                                a[6], a[7], a[8], truncate_to_int(a[9]));
}

// Premium, Price, Strike, IntRt, Yield, MaxVol, ExpDays, OptType, Nsteps, Accuracy. Up to 1000
// lattices per call: Nsteps outside 1..2000 is refused with #NUM!.
CellResult impvolab_body(const double* a, int) {
    // Truncated before the range test, so a fractional Nsteps such as 200.7 is checked and used as
    // the whole number it truncates to.
    const int steps = truncate_to_int(a[8]);
    // Each search may price up to 1000 lattices of this many steps, so the cap keeps one cell's
    // work bounded; out of range the cell shows #NUM! instead of a number, unlike the -1 and -2
    // statuses.
    if (steps < kMinSteps || steps > kAmericanImpliedMaxSteps) return CellResult::refuse(xlerrNum);
    // The worksheet order differs from the solver's: ExpDays (a[6]) becomes T in fourth place,
    // IntRt, Yield and MaxVol (a[3]..a[5]) follow it, and OptType (a[7]) goes in after MaxVol; a
    // change to either order must be mirrored here.
    return implied_vol_american(a[0], a[1], a[2], a[6] / kDaysPerYear, a[3], a[4], a[5],
                                truncate_to_int(a[7]), steps, a[9]);
}

// What a user reads about these functions (format in addin/description.h).
constexpr const char kEimpvolDoc[] = R"(
purpose | Implied volatility of a European option: the volatility, as a decimal a year, at which
  the option's value equals Premium; -1 or -2 when it cannot be found.
CallPutStr | option code, a whole number (truncated): 0 a put, 1 a call, 2 a straddle (put plus
  call)
CallPutStr 0 | put
CallPutStr 1 | call
CallPutStr 2 | straddle: a put plus a call of the same strike
CallPutStr other | no option: every value counts as 0, so the result is -1 for any positive
  Premium
Premium | observed option premium, in the unit of Price
)" QX_DOC_PRICE QX_DOC_STRIKE QX_DOC_EXPDAYS QX_DOC_INTRT QX_DOC_YIELD R"(
MaxVol | highest volatility searched, as a decimal a year (2 is 200%)
Accuracy | accuracy wanted of the volatility, as a decimal (0.0001); the search starts at a
  quarter of it
Maxiter | most search steps, a whole number; above 500 counts as 500
)" QX_DOC_REFUSES_ARGUMENTS R"(
note | Returns -1 when no volatility between Accuracy/4 and MaxVol gives Premium, and -2 when
  Maxiter steps were not enough; both are numbers, not errors.
example | EIMPVOL(1,9.227,100,100,365.25,0.05,0.02,2,0.0001,100)
)";

// Rows follow the argument order read by impvolab_body, which is why ExpDays comes after MaxVol
// here but after Strike in kEimpvolDoc; the Nsteps refusal row states the same 1..2000 range
// tested above.
constexpr const char kImpvolabDoc[] = R"(
purpose | Implied volatility of an American option priced on a binomial lattice: the volatility,
  as a decimal a year, at which its value equals Premium; -1 or -2 when it cannot be found.
Premium | observed option premium, in the unit of Price
)" QX_DOC_PRICE QX_DOC_STRIKE QX_DOC_INTRT QX_DOC_YIELD R"(
MaxVol | highest volatility searched, as a decimal a year (2 is 200%)
)" QX_DOC_EXPDAYS R"(
OptType | option code, a whole number (truncated): 0 a put, 2 a put plus a call, any other a call
OptType 0 | put
OptType 2 | a put plus a call of the same strike
OptType other | call
Nsteps | time steps of each lattice, a whole number from 1 to 2000
Accuracy | accuracy wanted of the volatility, as a decimal (0.0001); the search starts at a
  tenth of it
)" QX_DOC_REFUSES_ARGUMENTS R"(
refuses | #NUM! for Nsteps outside 1..2000
note | Returns -1 when no volatility between Accuracy/10 and MaxVol gives Premium, and -2 after
  1000 search steps without convergence; both are numbers, not errors.
example | IMPVOLAB(10,100,100,0.05,0.02,2,365.25,0,200,0.0001)
)";

// Describes the exported dEIMPVOL, which signals refusal through a status argument instead of a
// cell error; per its text a solver result of -1 or -2 still comes back as a value with status 0.
constexpr const char kDEimpvolDoc[] = R"(
purpose | Implied volatility of a European option, as EIMPVOL.
CallPutStr | (int) 0 a put, 1 a call, 2 a straddle
Premium | (double) observed option premium, in the unit of Price
Price | (double) price of the underlying
Strike | (double) strike price
ExpDays | (double) calendar days to expiry (365.25 days make a year)
IntRt | (double) interest rate, continuously compounded, as a decimal a year
Yield | (double) continuous yield of the underlying, as a decimal a year
MaxVol | (double) highest volatility searched, as a decimal a year
Accuracy | (double) accuracy wanted of the volatility
Maxiter | (int) most search steps, 1 or more; above 500 counts as 500
)" QX_DOC_STATUS R"(
refuses | status -1 when Premium, Price, Strike or ExpDays is below 0, or Maxiter is 0 or less
note | Arguments in the same order and units as EIMPVOL; -1 and -2 are returned as there, with
  status 0.
example | dEIMPVOL(1, 9.227, 100, 100, 365.25, 0.05, 0.02, 2, 0.0001, 100, &status)
same as | EIMPVOL(1,9.227,100,100,365.25,0.05,0.02,2,0.0001,100)
)";

// Unlike dEIMPVOL's, its refusals list MaxVol as well as the Nsteps range, matching the bound the
// worksheet body enforces with #NUM!.
constexpr const char kDImpvolabDoc[] = R"(
purpose | Implied volatility of an American option on a binomial lattice, as IMPVOLAB.
Premium | (double) observed option premium, in the unit of Price
Price | (double) price of the underlying
Strike | (double) strike price
IntRt | (double) interest rate, continuously compounded, as a decimal a year
Yield | (double) continuous yield of the underlying, as a decimal a year
MaxVol | (double) highest volatility searched, as a decimal a year
ExpDays | (double) calendar days to expiry (365.25 days make a year)
OptType | (int) 0 a put, 2 a put plus a call, any other a call
Nsteps | (int) time steps of each lattice, 1 to 2000
Accuracy | (double) accuracy wanted of the volatility
)" QX_DOC_STATUS R"(
refuses | status -1 when Premium, Price, Strike, MaxVol or ExpDays is below 0, or Nsteps is
  outside 1..2000
note | Arguments in the same order and units as IMPVOLAB; -1 and -2 are returned as there, with
  status 0.
example | dIMPVOLAB(10, 100, 100, 0.05, 0.02, 2, 365.25, 0, 200, 0.0001, &status)
same as | IMPVOLAB(10,100,100,0.05,0.02,2,365.25,0,200,0.0001)
)";

}  // namespace

// Each function takes 10 arguments; only EIMPVOL and IMPVOLAB are wrapped in with_export, so the d
// names exist for those two while the x twins share the same bodies and user documentation without
// an export.
QX_WORKSHEET(EIMPVOL, 10,
             with_export("dEIMPVOL", kDEimpvolDoc,
                         described(kEimpvolDoc, direct_function(no_ret_type(), eimpvol_body))))
QX_WORKSHEET(xEIMPVOL, 10, described(kEimpvolDoc, direct_function(no_ret_type(), eimpvol_body)))
QX_WORKSHEET(IMPVOLAB, 10,
             with_export("dIMPVOLAB", kDImpvolabDoc,
                         described(kImpvolabDoc, direct_function(no_ret_type(), impvolab_body))))
QX_WORKSHEET(xIMPVOLAB, 10, described(kImpvolabDoc, direct_function(no_ret_type(), impvolab_body)))
