// Bounds of the exports' arguments, and the cap option and daily strip models as the exports
// call them. Those two headers and the Asian strip's each name their output codes kStripValue,
// kStripDelta, ... at namespace scope, so no two of them can be included in one source:
// exports.inc includes the Asian strip's, and these entries forward to the other two from sources
// of their own (cap_option_entry.cpp, daily_strip_entry.cpp), which also check that the bounds
// here are the models' own.
#pragma once

// Most elements of an array argument (assets, months, strip elements, contracts): as many as a
// worksheet range holds.
constexpr int kDirectMaxElements = 256;
// Tree steps of the strip option trees: 1 to this many.
constexpr int kDirectMaxTreeSteps = 2000;
// Largest day count, and span of days, of a strip of daily options.
constexpr double kDirectStripMaxDays = 36600.0;

// xcap of the cap option model, argument for argument.
double cap_option(const double* price, const double* int_rt, const double* vol,
                  const double* exp_years, const double* qty, double strip_vol, double comp_strike,
                  double cf_strike, double opt_exp, double rate, double carry, int tsteps, int n,
                  int opt_type, int ret_type);

// ostrip_from_setting of the daily strip model, argument for argument: the strip with a
// fixed-price strip's days counted from the setting date; false, with nothing written, when it
// is refused.
bool daily_strip_from_setting(double S, double K, double now_to_set_days, double beg_days,
                              double end_days, double fwd_st_flag, double r, double vol_before,
                              double vol_after, double pct_index, double basis_offset,
                              int opt_type, double* out);
