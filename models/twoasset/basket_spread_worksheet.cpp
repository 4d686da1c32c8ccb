// Worksheet function over the basket spread option: RUZER, two assets per basket, basket A the
// plain sum of its prices, basket B their average weighted by day counts.
#include <algorithm>

#include "addin/frame.h"
#include "models/twoasset/basket_spread.h"
#include "models/twoasset/correlation.h"

namespace {

// SA1, SA2, SB1, SB2, DaysSB1, DaysSB2, VolA1, VolA2, VolB1, VolB2, CorrA1A2, CorrB1B2,
// CorrA1B1, CorrA2B1, CorrA1B2, CorrA2B2, Strike, IR, Tmat, Opttype, Risk, Aflag, Bflag.
// The six correlations are already in the packed order of the model; Tmat is in years.
CellResult ruzer_body(const double* a, int) {
    const int ret = truncate_to_int(a[20]);
    const int i = truncate_to_int(a[21]);
    const int j = truncate_to_int(a[22]);
    // Flags are checked only where the RetType reads them, so a price needs none.
    if (!basket_spread_indices_valid(ret, i, j, 2, 2)) return CellResult::refuse(xlerrNum);
    const double* C = a + 10;
    if (!std::all_of(C, C + 6, is_correlation)) return CellResult::refuse(xlerrNum);
    const double days = a[4] + a[5];
    const double WA[] = {1.0, 1.0};
    const double WB[] = {days > 0 ? a[4] / days : 0.0, days > 0 ? a[5] / days : 0.0};
    const double T = a[18];
    const double Ts[] = {T, T};
    return basket_spread_greeks(a, a + 2, a + 6, a + 8, WA, WB, Ts, Ts, C, a[16], a[17], T,
                                truncate_to_int(a[19]), ret, i, j, 2, 2);
}

// What a user reads about these functions (format in addin/description.h).
constexpr const char kRuzerDoc[] = R"(
purpose | European option on the spread between two baskets: basket A the sum of two prices,
  basket B the average of two prices weighted by their days; its value or one sensitivity.
SA1 | price of the first asset of basket A (asset 1), in the currency of the quote
SA2 | price of the second asset of basket A (asset 2)
SB1 | price of the first asset of basket B (asset 3)
SB2 | price of the second asset of basket B (asset 4)
DaysSB1 | days of basket B's average that fix on SB1
DaysSB2 | days of basket B's average that fix on SB2
VolA1 | volatility of SA1, as a decimal a year
VolA2 | volatility of SA2, as a decimal a year
VolB1 | volatility of SB1, as a decimal a year
VolB2 | volatility of SB2, as a decimal a year
CorrA1A2 | correlation of SA1 and SA2, from -1 to 1 (correlation number 1)
CorrB1B2 | correlation of SB1 and SB2 (correlation number 2)
CorrA1B1 | correlation of SA1 and SB1 (correlation number 3)
CorrA2B1 | correlation of SA2 and SB1 (correlation number 4)
CorrA1B2 | correlation of SA1 and SB2 (correlation number 5)
CorrA2B2 | correlation of SA2 and SB2 (correlation number 6)
Strike | strike of the spread, basket A less basket B, in the unit of the prices
IR | interest rate, continuously compounded, as a decimal a year
Tmat | years to expiry (not days)
Opttype | option type: 0 a put, any other number a call (truncated to a whole number)
Risk | which output to return, a whole number (truncated) from the table below
Risk 0 | value of the option, in the unit of the prices
Risk 1 | change of the value per unit rise of the price of asset Aflag
Risk 2 | second derivative of the value in the prices of assets Aflag and Bflag
Risk 3 | change of the value per unit of the volatility of asset Aflag
Risk 4 | change of the value per unit rise of IR
Risk 5 | theta: change of the value per year as expiry comes nearer
Risk 6 | change of the delta of asset Aflag per unit of the volatility of asset Bflag
Risk 7 | decay of the delta of asset Aflag per year
Risk 8 | change of the value per unit rise of correlation number Aflag (1 to 6)
Risk other | no output: returns the marker -9999999.1234
Aflag | asset (1 to 4) or correlation number (1 to 6) that Risk names; ignored by Risk 0, 4, 5
Bflag | second asset (1 to 4) for Risk 2 and 6; ignored otherwise
)" QX_DOC_REFUSES_ARGUMENTS R"(
refuses | #NUM! for a correlation outside -1..1, or an Aflag or Bflag that names no asset (or no
  correlation) where Risk reads it
note | With DaysSB1 and DaysSB2 both 0 and Tmat 0 or less the result is -1.
example | RUZER(100,90,50,52,10,20,0.3,0.3,0.25,0.25,0.5,0.8,0.4,0.4,0.3,0.3,40,0.05,0.5,1,0,0,0)
)";

}  // namespace

QX_WORKSHEET(RUZER, 23, described(kRuzerDoc, direct_function(no_ret_type(), ruzer_body)))
