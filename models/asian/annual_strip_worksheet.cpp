// Worksheet functions over the annual strip of daily options: YRSTRIP and its twin.
#include "addin/frame.h"
#include "addin/xloper.h"
#include "models/asian/annual_strip.h"

namespace {

// The order is YRSTRIP's argument order: the eight per-contract ranges first and the three scalars
// after. kYrstripArgs therefore counts all eleven arguments.
enum YrstripArg {
    kPriceRng, kStrikeRng, kIntRtRng, kVolRng, kToSetRng, kBegDaysRng, kEndDaysRng, kQtyRng,
    kAnnualQty, kOpttype, kRetType, kYrstripArgs
};
// The range arguments are the leading ones up to Qty_rng, which makes eight. range_function treats
// these as ranges and the rest as scalars.
constexpr int kYrstripRanges = kQtyRng + 1;
static_assert(kYrstripArgs == 11, "YRSTRIP takes eleven arguments");

// Eight ranges (or single numbers) of per-contract inputs, as many contracts as the shortest
// holds; AnnualQty; Opttype passed whole; RetType as the result code. A units digit of 9 names no
// output: #NUM!, like a code out of range.
CellResult yrstrip_body(const RangeArgs& a, int code) {
    // The cells of one range argument, handed to yrstrip as a per-contract array.
    const auto cells = [&](int arg) { return a.range[arg].cells; };
    double result = 0.0;
    // The contract count is the shortest range, so extra cells in longer ranges are ignored.
    // Opttype is truncated, so 0.7 gives 0, a put. yrstrip refuses codes whose units digit is 9, a
    // negative count, and strips of more than 366 daily options. For example, RetType 19 gives a
    // units digit of 9, so yrstrip returns false.
    if (!yrstrip(cells(kPriceRng), cells(kStrikeRng), cells(kIntRtRng), cells(kVolRng),
                 cells(kToSetRng), cells(kBegDaysRng), cells(kEndDaysRng), cells(kQtyRng),
                 a.scalar[kAnnualQty], truncate_to_int(a.scalar[kOpttype]), a.shortest_range(),
                 code, &result)) {
        // Every refusal from yrstrip shows as #NUM!. result is left unwritten in that case.
        return CellResult::refuse(xlerrNum);
    }
    // The double converts to the cell's numeric answer.
    return result;
}


// What a user reads about these functions (format in addin/description.h).
constexpr const char kYrstripDoc[] = R"(
purpose | Right to exercise a fixed annual quantity out of daily European options spread over
  several contract months, allotted to the options by their value: its total value, value per
  unit of notional, or a sensitivity.
Price_rng | forward price of each contract, one row or column (at most 256 contracts)
Strike_rng | strike price of each contract's daily options, in the unit of the prices
IntRt_rng | interest rate of each contract, continuously compounded, as a decimal a year
Vol_rng | volatility of each contract's price, as a decimal a year
ToSet_rng | calendar days from each daily option's expiry to its payment
BegDays_rng | calendar days to the start of each contract's exercise window (its first day is
  the day after)
EndDays_rng | calendar days to the last exercise day of each contract
Qty_rng | quantity of each daily option of each contract
AnnualQty | the annual quantity that may be exercised, in the unit of Qty_rng
Opttype | option type: 0 puts, any other number calls (truncated to a whole number)
RetType | result code, a whole number (truncated): its tens digit the allotment, its units digit
  the output, from the table below
RetType 0..8 | allot the annual quantity to the most valuable options first; the output is the
  units digit
RetType 10..18 | allot pro rata over all the options; the output is the units digit
RetType 20..28 | allot to the least valuable options first; the output is the units digit
RetType 9 | no output: #NUM!
RetType 19 | no output: #NUM!
RetType units 0 | total value of the allotted quantity, in the unit of the prices times quantity
RetType units 1 | value per unit of notional: the allotted value over the allotted quantity times
  the prices
RetType units 2 | delta per unit of annual quantity
RetType units 3 | gamma per unit of annual quantity
RetType units 4 | vega per unit of annual quantity
RetType units 5 | rho per unit of annual quantity: change per unit rise of the interest rate
RetType units 6 | theta per unit of annual quantity, per year
RetType units 7 | minus the time to expiry times the value, per unit of annual quantity
RetType units 8 | change of delta per unit of volatility, per unit of annual quantity
)" QX_DOC_REFUSES_ARGUMENTS QX_DOC_REFUSES_RETTYPE("RetType", 0, 28) R"(
refuses | #VALUE! when the ranges are neither eight ranges of more than one cell nor, with every
  other argument, all single numbers
refuses | #NUM! for a RetType whose units digit is 9, or a strip of more than 366 daily options
note | The strip has as many contracts as the shortest range. Sensitivities are not discounted
  from expiry to payment.
example | YRSTRIP({100,102},{100,100},{0.05,0.05},{0.3,0.3},{5,5},{30,60},{59,90},{1,1},20,1,0)
)";

// Describes the direct-call export that with_export attaches to YRSTRIP under the name dYSTRIP.
// Its argument list follows the export's C parameters rather than the worksheet ranges.
constexpr const char kDYstripDoc[] = R"(
purpose | Right to exercise a fixed annual quantity out of daily options over several contracts,
  as YRSTRIP.
Price | (const double*) forward price of each contract
Strike | (const double*) strike price of each contract
IntRt | (const double*) interest rate of each contract, as a decimal a year
Vol | (const double*) volatility of each contract, as a decimal a year
ToSet | (const double*) calendar days from expiry to payment
BegDays | (const double*) calendar days to the start of each exercise window
EndDays | (const double*) calendar days to each last exercise day
Qty | (const double*) quantity of each daily option
count | (int) number of contracts
AnnualQty | (double) the annual quantity that may be exercised
Opttype | (int) 0 puts, any other number calls
RetType | (int) 0, 10 or 20: the total value, allotted as by YRSTRIP's tens digit
)" QX_DOC_STATUS R"(
refuses | status -1 when AnnualQty is below 0, count is 0 or less, a price, volatility or
  quantity is below 0, or RetType is not 0, 10 or 20
note | Differs from YRSTRIP: the export is named dYSTRIP and returns the total value only.
example | dYSTRIP(price, strike, rate, vol, toset, beg, end, qty, 2, 20, 1, 0, &status) with the
  two contracts of YRSTRIP's example
same as | YRSTRIP({100,102},{100,100},{0.05,0.05},{0.3,0.3},{5,5},{30,60},{59,90},{1,1},20,1,0)
)";
// Combines the description, the eight leading ranges, the RetType bounds 0..28, the shape check
// ranges_or_all_numbers and the body. A RetType outside 0..28 is caught by ret_type. One inside
// the bounds with units digit 9, such as 9 or 19, reaches the body and is refused there.
constexpr WorksheetFunction kYrstrip = described(
    kYrstripDoc, range_function(kYrstripRanges, ret_type(0, kAnnualStripMaxCode),
                                ranges_or_all_numbers, yrstrip_body));

}  // namespace

// Both names register kYrstrip with eleven arguments. Only YRSTRIP also carries the dYSTRIP export
// and its description.
QX_WORKSHEET(xYRSTRIP, 11, kYrstrip)
QX_WORKSHEET(YRSTRIP, 11, with_export("dYSTRIP", kDYstripDoc, kYrstrip))
