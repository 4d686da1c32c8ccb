// ASN, xASN, ASV and xASV through the loaded add-in with host values: every RetType returns its
// model output, the frame's refusals, and outputs the model cannot give shown as #NUM!.
#include <gtest/gtest.h>

#include <string>

#include "models/asian/average_price.h"
#include "tests/addin/addin_fixture.h"

namespace {

using AverageWorksheet = AddinTest;

// Price, Strike, IntRt, Vol, SetPrice, TotDays, SetDays, toNext, toEnd, OptType, RetType.
const std::vector<double> kAsn = {100, 95, 0.05, 0.3, 98, 20.7, 5.2, 0.02, 0.4, 1, 0};
// Price, Strike, IntRt, Vol, SetPrice, toExp, toStart, toEnd, TradeDays, OptType, RetType.
const std::vector<double> kAsv = {100, 95, 0.05, 0.3, 98, 150, -4.5, 90.5, 252, 1, 0};

TEST_F(AverageWorksheet, EveryRetTypeIsItsModelOutput) {
    for (int is_call : {0, 1}) {
        PricingResult asn, asv;
        average_price(100, 95, 0.05, 0.3, 98, 20, 5, 0.02, 0.4, is_call, asn);
        average_price_trading_days(100, 95, 0.05, 0.3, 98, 150, -4.5, 90.5, 252, is_call, asv);
        for (int ret = 0; ret < kAverageSlots; ++ret) {
            std::vector<double> a = kAsn, b = kAsv;
            a[9] = b[9] = is_call ? 3 : 0;  // any nonzero OptType is a call
            a[10] = b[10] = ret + 0.9;      // truncated
            for (const char* name : {"ASN", "xASN"}) {
                const Shown s = shown(call(name, numbers(a)));
                ASSERT_FALSE(s.is_error) << name << " " << ret;
                EXPECT_EQ(s.number, asn[ret]) << name << " " << ret;
            }
            for (const char* name : {"ASV", "xASV"}) {
                const Shown s = shown(call(name, numbers(b)));
                ASSERT_FALSE(s.is_error) << name << " " << ret;
                EXPECT_EQ(s.number, asv[ret]) << name << " " << ret;
            }
        }
    }
}

// An adjusted strike of exactly 0 (10 of 21 fixings taken at 210, strike 100) is certain
// exercise: every RetType is a number, the change of delta with volatility 0.
TEST_F(AverageWorksheet, AdjustedStrikeOfZeroPricesEveryRetType) {
    std::vector<double> a = {100, 100, 0.05, 0.3, 210, 200, -9.5, 10.5, 252, 1, 0};
    for (int ret = 0; ret < kAverageSlots; ++ret) {
        a[10] = ret;
        for (const char* name : {"ASV", "xASV"}) {
            const Shown s = shown(call(name, numbers(a)));
            ASSERT_FALSE(s.is_error) << name << " " << ret;
        }
    }
    a[10] = kAverageDeltaVol;
    EXPECT_EQ(shown(call("ASV", numbers(a))).number, 0.0);
}

TEST_F(AverageWorksheet, Refusals) {
    struct Case {
        const char* note;
        const char* name;
        int arg;        // the argument replaced, -1 for none
        double number;  // by this number, unless make is set
        XLOPER* (*make)(ValueStore&);
        int error;
    };
    const auto missing = [](ValueStore& v) { return v.missing(); };
    const auto na = [](ValueStore& v) { return v.error(xlerrNA); };
    const auto text = [](ValueStore& v) { return v.string("0.3"); };
    const auto pair = [](ValueStore& v) { return v.array(1, 2, {*v.number(1), *v.number(2)}); };
    const Case cases[] = {
        {"RetType 7", "ASN", 10, 7, nullptr, xlerrNum},
        {"RetType -1", "xASV", 10, -1, nullptr, xlerrNum},
        {"missing volatility", "ASN", 3, 0, +missing, xlerrValue},
        {"#N/A passed through", "xASN", 4, 0, +na, xlerrNA},
        {"string", "ASV", 3, 0, +text, xlerrValue},
        {"two numbers for one", "ASV", 0, 0, +pair, xlerrValue},
        {"no time left with fixings to come", "ASN", 8, 0, nullptr, xlerrNum},
        {"negative fixings taken", "xASN", 6, -1, nullptr, xlerrNum},
        {"no trading days", "ASV", 8, 0, nullptr, xlerrNum},
    };
    for (const Case& c : cases) {
        std::vector<XLOPER*> args = numbers(std::string(c.name).back() == 'N' ? kAsn : kAsv);
        args[c.arg] = c.make ? c.make(values) : values.number(c.number);
        const Shown s = shown(call(c.name, args));
        EXPECT_TRUE(s.is_error) << c.note;
        EXPECT_EQ(s.error, c.error) << c.note;
    }
}

// A cell reference stands for its number; the twins keep separate results.
TEST_F(AverageWorksheet, ReferencesAndTwins) {
    host.set_cell(2, 3, Cell::of(0.3));
    std::vector<XLOPER*> by_ref = numbers(kAsv);
    by_ref[3] = values.sref(2, 3);
    const XLOPER* plain = call("ASV", numbers(kAsv));
    const double first = shown(plain).number;
    EXPECT_EQ(shown(call("ASV", by_ref)).number, first);
    std::vector<double> put = kAsv;
    put[9] = 0;
    const XLOPER* twin = call("xASV", numbers(put));
    EXPECT_NE(plain, twin);
    EXPECT_EQ(shown(plain).number, first);
    EXPECT_NE(shown(twin).number, first);
}

}  // namespace
