// A table of refused calls for a worksheet fixture: each row replaces one argument of a good call
// by a number or another host value and names the error the cell must show.
#pragma once

#include <vector>

#include "tests/addin/addin_fixture.h"

struct Refusal {
    const char* note;
    int arg;        // the argument replaced
    double number;  // by this number, unless make is set
    XLOPER* (*make)(ValueStore&);
    int error;
};

// Host values that stand where a number belongs.
inline XLOPER* missing_value(ValueStore& v) { return v.missing(); }
inline XLOPER* not_available(ValueStore& v) { return v.error(xlerrNA); }
inline XLOPER* number_as_text(ValueStore& v) { return v.string("0.3"); }
inline XLOPER* two_numbers(ValueStore& v) { return v.array(1, 2, {*v.number(1), *v.number(2)}); }

class RefusalTest : public AddinTest {
protected:
    void expect_refusals(const char* name, const std::vector<double>& good,
                         const std::vector<Refusal>& rows) {
        for (const Refusal& row : rows) {
            std::vector<XLOPER*> args = numbers(good);
            args[row.arg] = row.make ? row.make(values) : values.number(row.number);
            const Shown s = shown(call(name, args));
            EXPECT_TRUE(s.is_error) << name << ": " << row.note;
            EXPECT_EQ(s.error, row.error) << name << ": " << row.note;
        }
    }
};
