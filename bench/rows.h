// One row per worksheet function and size: the formula a sheet would hold (RetType 0) and the
// model routine that formula reaches, called on the same numbers. The export benchmarks time the
// formula through the add-in, the model benchmarks the routine alone, and the call counter counts
// the exp, log and pow calls each routine makes. The comment of a row says what one call computes.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "models/day_count.h"

namespace rows {

// The model routine over the formula's numbers, array constants flattened in order.
using Model = double (*)(const double* a);

struct Row {
    std::string label;    // function/size
    std::string formula;  // RetType 0
    Model model;
    bool closed_form;     // measured against the transcendental calls it makes
    const char* note;     // what one export call computes beyond the model call, if anything
};

inline int whole(double x) { return static_cast<int>(x); }
inline double years(double days) { return days / kDaysPerYear; }

// Every number of a formula, in order (array constants flattened row by row).
inline std::vector<double> numbers_of(const std::string& formula) {
    std::vector<double> out;
    const char* p = formula.c_str();
    while (*p != '\0' && *p != '(') ++p;
    while (*p != '\0') {
        if (*p == '-' || *p == '.' || (*p >= '0' && *p <= '9')) {
            char* end = nullptr;
            out.push_back(std::strtod(p, &end));
            p = end;
        } else {
            ++p;
        }
    }
    return out;
}

inline std::string num(double x) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.17g", x);
    return buf;
}

// A one-column array constant.
template <class F>
std::string column(int n, F element) {
    std::string s = "{";
    for (int k = 0; k < n; ++k) s += (k ? ";" : "") + num(element(k));
    return s + "}";
}

// The rows by family group, each group in a source of its own.
std::vector<Row> asian_strip_rows();
std::vector<Row> asian_ext_rows();
std::vector<Row> rates_rows();
std::vector<Row> other_rows();

inline std::vector<Row> all() {
    std::vector<Row> r = other_rows();
    for (auto more : {asian_strip_rows, asian_ext_rows, rates_rows}) {
        for (Row& row : more()) r.push_back(std::move(row));
    }
    return r;
}

}  // namespace rows
