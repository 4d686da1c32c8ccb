// The cap option model for the exports (see model_entries.h).
#include "directlib/model_entries.h"
#include "models/rates/cap_option.h"

// The export's tree step range must match the model's exactly, so the export cannot accept step
// counts the model does not.
static_assert(kDirectMaxTreeSteps == kMaxTreeSteps && kMinTreeSteps == 1);
static_assert(kDirectMaxElements == kMaxStripElements);

// Each argument is passed to xcap in the same order, without checks or changes.
double cap_option(const double* price, const double* int_rt, const double* vol,
                  const double* exp_years, const double* qty, double strip_vol, double comp_strike,
                  double cf_strike, double opt_exp, double rate, double carry, int tsteps, int n,
                  int opt_type, int ret_type) {
    return xcap(price, int_rt, vol, exp_years, qty, strip_vol, comp_strike, cf_strike, opt_exp,
                rate, carry, tsteps, n, opt_type, ret_type);
}
