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

}  // namespace

QX_WORKSHEET(RUZER, 23, direct_function(no_ret_type(), ruzer_body))
