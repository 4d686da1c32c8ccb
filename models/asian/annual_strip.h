// Annual strip of daily options: the right to exercise a fixed annual quantity out of daily
// European options spread over several contract months, the options ranked by value and the
// quantity allotted from the most valuable down, pro rata, or from the least valuable up.
#pragma once

// Most daily options one annual strip holds (a year and a day).
constexpr int kAnnualStripCapacity = 366;

// Result code: tens digit the allotment mode, units digit the output kind.
enum AnnualStripAllotment {
    kAllotMostValuableFirst = 0,
    kAllotProRata = 1,
    kAllotLeastValuableFirst = 2,
};
enum AnnualStripOutput {
    kAnnualTotal = 0,    // value of the allotted quantity
    kAnnualPerUnit = 1,  // allotted value per unit of allotted notional (quantity times forward)
    // 2..8: per unit of annual quantity, the kernel's delta, gamma, vega, rate-alone
    // sensitivity, theta, −T·price and change of delta with volatility
    kAnnualFirstSensitivity = 2,
    kAnnualLastSensitivity = 8,
};
constexpr int kAnnualStripMaxCode = 28;

// True for the result codes the strip defines: 0..28 without a units digit of 9.
bool annual_strip_code_valid(int code);

// The daily options of all `count` contracts (each contract k's window BegDays..EndDays, one
// option per whole day from EndDays down, a last one for a remaining part of a day, days with no
// time left skipped), counted without pricing; stops counting at kAnnualStripCapacity + 1.
int annual_strip_option_count(const double* beg_days, const double* end_days, int count);

// Orders index[0..n-1] so that values[index[i]] ascends: a diminishing-gap insertion sort with
// gaps n/2, n/4, ... (floor(log2 n) passes).
void annual_strip_index_sort(int n, const double* values, int* index);

// The annual strip over `count` contracts: forward F, strike K, rate r, volatility sigma, days
// from expiry to payment to_set (discounting values), first and last exercise day, quantity
// per day; annual quantity Q, flag 0 put or other call, result code (annual_strip_code_valid).
// Writes the result and returns true, or returns false without writing it for a code it does
// not define, a negative count, or more than kAnnualStripCapacity daily options. Sensitivities
// are the kernel's, undiscounted by the payment factor. Pro rata scales the allotted value and
// the allotted notional alike by Q/Σqty, so the per-unit output is a value per unit of notional
// in every mode. Day counts in days; rates and volatilities per year.
bool yrstrip(const double* F, const double* K, const double* r, const double* sigma,
             const double* to_set, const double* beg_days, const double* end_days,
             const double* qty, double annual_qty, int flag, int count, int code, double* result);
