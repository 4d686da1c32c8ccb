// Worksheet function over the crude average price model: xCrudeAPO.
#include "addin/frame.h"
#include "models/asian/asian_strip.h"
#include "models/asian/crude_average_price.h"

namespace {

// Price1, Price2, Vol1, Vol2, Sig1, Sig2, AvgStart, AvgEnd, Settle1, Settle2, SetDays, Strike,
// IntRt, Correl, SetPrice, ToExp, Opttype, RetType, RetMonth. A RetMonth outside 1..2 where a
// per-month output is read, or a month without a settlement day, is #NUM!.
CellResult crude_apo_body(const double* a, int ret) {
    const double* settles = a + 8;
    const int at = strip_output_index(ret, a[18], 2);
    if (at < 0 || !strip_months_valid(settles, 2)) return CellResult::refuse(xlerrNum);
    double next[2], end[2], out[2];
    crude_windows(a[6], a[7], settles[0], settles[1], next, end);
    if (!crude_average_price(a + 0, a[11], a[12], a + 2, a + 4, a[13], a[14], settles,
                             truncate_to_int(a[10]), a[15], next, end, truncate_to_int(a[16]),
                             ret, out)) {
        return CellResult::refuse(xlerrNum);
    }
    return out[at];
}

constexpr int kCrudeRetType = 17;

}  // namespace

QX_WORKSHEET(xCrudeAPO, 19,
             direct_function(ret_type_at(kCrudeRetType, 0, kStripRetTypes - 1), crude_apo_body))
