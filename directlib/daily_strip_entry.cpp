// The daily strip model for the exports (see model_entries.h).
#include "directlib/model_entries.h"
#include "models/path/daily_strip.h"

// Compilation stops unless the export's day bound equals the daily strip model's own.
static_assert(kDirectStripMaxDays == kStripMaxDays);

bool daily_strip_from_setting(double S, double K, double now_to_set_days, double beg_days,
                              double end_days, double fwd_st_flag, double r, double vol_before,
                              double vol_after, double pct_index, double basis_offset,
                              int opt_type, double* out) {
    // Every argument passes through unchanged; kept in its own source because the daily strip
    // header's output code names clash with the other model headers.
    return ostrip_from_setting(S, K, now_to_set_days, beg_days, end_days, fwd_st_flag, r,
                               vol_before, vol_after, pct_index, basis_offset, opt_type, out);
}
