// Annual strip of daily options: every contract's daily options priced by the Black-Scholes
// kernel on its forward (yield = rate), ranked by value with a diminishing-gap insertion sort, and
// the annual quantity allotted down the ranking, up it, or pro rata.
#include "models/asian/annual_strip.h"

#include <cmath>
#include <vector>

#include "models/day_count.h"
#include "models/vanilla/european.h"

namespace {

constexpr int kKernelOutputs = 7;  // of bs_call_greeks / bs_put_greeks
constexpr double kLogSlack = 0.00001;  // keeps floor(log2 n) exact at powers of two

struct DailyOption {
    double value;  // discounted to payment
    double sensitivity[kKernelOutputs];  // the kernel's, undiscounted
    double forward;
    double quantity;
};

// Visits each daily option of one contract as visit(days_to_expiry, share of the daily
// quantity): one per whole day from end_days down while a whole day remains after beg_days, then
// one for a remaining part of a day. Days with no time left (and every day before them) are
// skipped. Stops, returning false, as soon as visit returns false.
template <class Visit>
bool for_each_daily_option(double beg_days, double end_days, Visit visit) {
    double h = end_days;
    for (int i = 0;; ++i) {
        h = end_days - i;
        if (!(beg_days + 1 <= h)) break;
        if (h <= 0) return true;
        if (!visit(h, 1.0)) return false;
    }
    if (beg_days < h && h > 0) return visit(h, h - beg_days);
    return true;
}

}  // namespace

bool annual_strip_code_valid(int code) {
    return code >= 0 && code <= kAnnualStripMaxCode && code % 10 != 9;
}

int annual_strip_option_count(const double* beg_days, const double* end_days, int count) {
    int total = 0;
    for (int k = 0; k < count && total <= kAnnualStripCapacity; ++k) {
        for_each_daily_option(beg_days[k], end_days[k], [&](double, double) {
            return ++total <= kAnnualStripCapacity;
        });
    }
    return total;
}

void annual_strip_index_sort(int n, const double* values, int* index) {
    if (n < 2) return;
    const int passes = static_cast<int>(std::floor(std::log2(static_cast<double>(n)) + kLogSlack));
    int gap = n;
    for (int pass = 0; pass < passes; ++pass) {
        gap /= 2;
        for (int i = gap; i < n; ++i) {
            const int moving = index[i];
            int j = i;
            for (; j >= gap && values[index[j - gap]] > values[moving]; j -= gap) {
                index[j] = index[j - gap];
            }
            index[j] = moving;
        }
    }
}

bool yrstrip(const double* F, const double* K, const double* r, const double* sigma,
             const double* to_set, const double* beg_days, const double* end_days,
             const double* qty, double annual_qty, int flag, int count, int code, double* result) {
    if (!annual_strip_code_valid(code) || count < 0) return false;
    // Counted before anything is stored: a strip beyond the capacity is refused.
    const int n = annual_strip_option_count(beg_days, end_days, count);
    if (n > kAnnualStripCapacity) return false;

    std::vector<DailyOption> options;
    options.reserve(n);
    for (int k = 0; k < count; ++k) {
        const double payment_discount = std::exp(-r[k] * to_set[k] / kDaysPerYear);
        for_each_daily_option(beg_days[k], end_days[k], [&](double days, double share) {
            DailyOption o;
            const double price =
                flag != 0 ? bs_call_greeks(F[k], K[k], days, r[k], r[k], sigma[k], o.sensitivity)
                          : bs_put_greeks(F[k], K[k], days, r[k], r[k], sigma[k], o.sensitivity);
            o.value = price * payment_discount;
            o.forward = F[k];
            o.quantity = share * qty[k];
            options.push_back(o);
            return true;
        });
    }

    std::vector<double> values(n);
    std::vector<int> index(n);
    for (int i = 0; i < n; ++i) {
        values[i] = options[i].value;
        index[i] = i;
    }
    annual_strip_index_sort(n, values.data(), index.data());

    const int mode = code / 10;
    const int kind = code % 10;
    const auto amount = [&](const DailyOption& o) {
        return kind < kAnnualFirstSensitivity ? o.value
                                              : o.sensitivity[kind - kAnnualFirstSensitivity];
    };
    double allotted = 0.0, notional = 0.0;
    if (mode == kAllotProRata) {
        double total_qty = 0.0;
        for (const DailyOption& o : options) {
            allotted += o.quantity * amount(o);
            notional += o.quantity * o.forward;
            total_qty += o.quantity;
        }
        const double scale = annual_qty / total_qty;
        allotted *= scale;
        notional *= scale;
    } else {
        double remaining = annual_qty;
        for (int step = 0; step < n && remaining > 0; ++step) {
            const DailyOption& o =
                options[index[mode == kAllotMostValuableFirst ? n - 1 - step : step]];
            const double q = remaining <= o.quantity ? remaining : o.quantity;
            allotted += q * amount(o);
            notional += q * o.forward;
            remaining -= q;
        }
    }
    if (kind >= kAnnualFirstSensitivity) {
        *result = allotted / annual_qty;
    } else if (kind == kAnnualPerUnit) {
        *result = allotted / notional;
    } else {
        *result = allotted;
    }
    return true;
}
