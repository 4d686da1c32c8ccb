// The registration table against the worksheet declarations, and what the host receives when
// the add-in opens.
#include "addin/registration_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "emulated_host/host_values.h"
#include "tests/addin/addin_fixture.h"

namespace {

// Checks the add-in's registration table in three ways: row by row against a published list
// written out here, against rules every row must keep, and against what the emulated host records
// once the add-in has opened. Each table string is counted, with a length byte followed by the
// characters, and text() drops that byte and reads on to the terminating NUL, so an empty counted
// string gives "". kPublished must list its rows in the table's order, because the first test
// pairs them by index. Only rows with a non-null function are expected to reach the host; the
// others are checked only as text.
std::string text(const char* counted_string) { return counted_string + 1; }

// The published registration of every worksheet function, in table order: name, letters of the
// type text, argument text, help text. Written out independently of the add-in's own table.
struct PublishedRow {
    // Compared exactly, including case, with the procedure text of the row at the same index.
    const char* name;
    // The length of the expected type text, which must be all 'R'. It is one more than the number
    // of argument names. For example, EURO has 8 names and so 9 letters, and RUZER has 23 names
    // and 24 letters.
    int letters;
    // Compared character for character, so the spacing after commas counts, and it differs between
    // some x-prefixed rows and their plain twins (xBOST and BOST, for example).
    const char* arguments;
    // Trailing spaces are part of the expected text. "European Option (Black-Scholes) " must keep
    // its final space.
    const char* help;
};

// The order and count must match registration_table exactly. Adding a function means adding its
// row here at the same position.
const PublishedRow kPublished[] = {
    {"xAMER", 9,
     "Price, Strike, IntRt,Yield, Vol, ExpDays, OptType, RetType",
     "American Option using BAW approximation"},
    {"AMER", 9,
     "Price, Strike, IntRt,Yield, Vol, ExpDays, OptType, RetType",
     "American Option using BAW approximation"},
    {"xAMERB", 10,
     "Price, Strike, IntRt, Yield, Vol, ExpDays, OptType, Nsteps, RetType",
     "American Option using binormial tree method"},
    {"AMERB", 10,
     "Price, Strike, IntRt, Yield, Vol, ExpDays, OptType, Nsteps, RetType",
     "American Option using binormial tree method"},
    {"xASN", 12,
     "Price, Strike, IntRt, Vol, SetPrice, TotDays, SetDays, toNext, toEnd, OptType, RetType",
     "Average Price Option using a fast approximation"},
    {"ASN", 12,
     "Price, Strike, IntRt, Vol, SetPrice, TotDays, SetDays, toNext, toEnd, OptType, RetType",
     "Average Price Option using a fast approximation"},
    {"xAGC", 12,
     "Price, Strike, SetPrice, IntRt, Yield, Vol1, Vol2, AvgStart, AvgEnd, OptType, RetType",
     "Average Price Option using geometric conditioning"},
    {"AGC", 12,
     "Price, Strike, SetPrice, IntRt, Yield, Vol1, Vol2, AvgStart, AvgEnd, OptType, RetType",
     "Average Price Option using geometric conditioning"},
    {"xASNSPRD", 14,
     "PriceA, PriceB, Strike, IntRt, VolA, VolB, Correl, SetAvgA, SetAvgB, ExpDays, AvgBegDays,OptType, RetType",
     "Spread Option on Average Prices "},
    {"ASNSPRD", 14,
     "PriceA, PriceB, Strike, IntRt, VolA, VolB, Correl, SetAvgA, SetAvgB, ExpDays, AvgBegDays,OptType, RetType",
     "Spread Option on Average Prices "},
    {"ASNSPRD2", 19,
     "PriceA, PriceB, Strike, IntRt, q1, q2, VolAf, VolBf, VolA, VolB, Correl, SetAvgA, SetAvgB, ExpDays, AvgBegDaysA, AvgBegDaysB, OptType, RetType",
     "Spread Opt. on Avg. Prices (diff. avg. periods) "},
    {"xASV", 12,
     "Price, Strike, IntRt, Vol, SetPrice,  toExp, toStart, toEnd, TradeDays, OptType, RetType",
     "Average Price Asian Option (Vol Approx.)"},
    {"ASV", 12,
     "Price, Strike, IntRt, Vol, SetPrice,  toExp, toStart, toEnd, TradeDays, OptType, RetType",
     "Average Price Asian Option (Vol Approx.)"},
    {"xBRRR", 12,
     "Price, Strike,  IntRt, Yield, Vol, ExpDays, BarrPr, Rebate, OptType,KnockType, RetType",
     "Barrier Option"},
    {"BRRR", 12,
     "Price, Strike,  IntRt, Yield, Vol, ExpDays, BarrPr, Rebate, OptType,KnockType, RetType",
     "Barrier Option"},
    {"xBOST", 8,
     "Price, Breakeven, IntRt, Yield, Vol, ExpDays, OptType",
     "Boston Option"},
    {"BOST", 8,
     "Price, Breakeven, IntRt,Yield, Vol, ExpDays, OptType",
     "Boston Option"},
    {"CMPASN", 18,
     "Price, IntRt, Vol1, Vol2, SetPrice, TotDays, SetDays, toNext, ExpDays, CmpVol, AsnStrike, CompStrike, CmpExpDays, CmpIntRt, CmpOptType, RetType, Tsteps",
     "Compound Option on Asian"},
    {"xCMPDV", 12,
     "Price, StrOver,StrUnder, TimeOver, TimeUnder, IntRt,Yield, FwdVol, Vol, OptType, RetType",
     "Compound Option"},
    {"CMPDV", 12,
     "Price, StrOver,StrUnder, TimeOver, TimeUnder, IntRt,Yield, FwdVol, Vol, OptType, RetType",
     "Compound Option"},
    {"xCOD", 10,
     "Price, Strike, IntRt,Yield, Vol, ExpDays, Premium, OptType, RetType",
     "Cash on Delivery Option"},
    {"COD", 10,
     "Price, Strike, IntRt,Yield, Vol, ExpDays, Premium, OptType, RetType",
     "Cash on Delivery Option"},
    {"xCODPREM", 8,
     "Price, Strike, IntRt,Yield, Vol, ExpDays, OptType",
     "Contigent Premium"},
    {"CODPREM", 8,
     "Price, Strike, IntRt,Yield, Vol, ExpDays, OptType",
     "Contigent Premium"},
    {"xCOMBOPT", 11,
     "Price, StrikeA, StrikeB, IntRt,Yield, VolA, VolB, ExpDays, OptType, RetType",
     "Combination of Euro Calls and Puts"},
    {"COMBOPT", 11,
     "Price, StrikeA, StrikeB, IntRt,Yield, VolA, VolB, ExpDays, OptType, RetType",
     "Combination of Euro Calls and Puts"},
    {"xDIGITAL", 10,
     "Cash, Price, Strike, IntRt,Yield, Vol, ExpDays, OptType, RetType",
     "Cash or Nothing Digital Option"},
    {"DIGITAL", 10,
     "Cash, Price, Strike, IntRt,Yield, Vol, ExpDays, OptType, RetType",
     "Cash or Nothing Digital Option"},
    {"xEURO", 9,
     "Price, Strike, IntRt,Yield, Vol, ExpDays, OptType, RetType",
     "European Option (Black-Scholes) "},
    {"EURO", 9,
     "Price, Strike, IntRt,Yield, Vol, ExpDays, OptType, RetType",
     "European Option (Black-Scholes) "},
    {"EURO_Equity", 9,
     "Price, Strike, IntRt,Yield, Vol, ExpDays, OptType, RetType",
     "Black-Scholes on equity  "},
    {"EURO_Forward", 8,
     "Price, Strike, IntRt, Vol, ExpDays, OptType, RetType",
     "Black-Scholes on forward or futures "},
    {"xFOREXCH", 9,
     "SpotAB, StrikeAB,IntRtA,IntRtB, VolAB, ExpDays, OptType, RetType",
     "Foreign Exchange Option"},
    {"FOREXCH", 9,
     "SpotAB, StrikeAB,IntRtA,IntRtB, VolAB, ExpDays, OptType, RetType",
     "Foreign Exchange Option"},
    {"xEIMPVOL", 11,
     "CallPutStr, Premium,Price, Strike, ExpDays, IntRt, Yield, MaxVol, Accuracy,Maxiter",
     "Implied Volatility for European Option"},
    {"EIMPVOL", 11,
     "CallPutStr, Premium,Price, Strike, ExpDays, IntRt, Yield, MaxVol, Accuracy,Maxiter",
     "Implied Volatility for European Option"},
    {"HEAT", 11,
     "PriceA, PriceB, Strike, IntRt, VolA, VolB, Correl, ExpDays, OptType, RetType",
     "Heat Option"},
    {"xIMPVOLAB", 11,
     "Premium, Price, Strike, IntRt, Yield, MaxVol, ExpDays, OptType, Nsteps, Accuracy",
     "Implied Volatility for American Option'"},
    {"IMPVOLAB", 11,
     "Premium, Price, Strike, IntRt, Yield, MaxVol, ExpDays, OptType, Nsteps, Accuracy",
     "Implied Volatility for American Option'"},
    {"xLKBK", 9,
     "Price, Strike, IntRt, Yield, Vol, ExpDays, OptType, RetType",
     "'Modified' Lookback Option"},
    {"LKBK", 9,
     "Price, Strike, IntRt, Yield, Vol, ExpDays, OptType, RetType",
     "'Modified' Lookback Option"},
    {"xOSTRIP", 14,
     "Price, Strike, NowToSet, BegDays, EndDays,FwdStFlag, IntRt, Vol_before, Vol_after, PctIndex, BasisOffset, OptType, RetType",
     "Strip of Daily Fixed Price or Forward Start Options"},
    {"OSTRIP", 14,
     "Price, Strike, NowToSet, BegDays, EndDays, FwdStFlag, IntRt, Vol_before, Vol_after, PctIndex, BasisOffset, OptType, RetType",
     "Strip of Daily Fixed Price or Forward Start Options"},
    {"OSTRIP2", 14,
     "Price, Strike, NowToSet, BegDays, EndDays, FwdStFlag, IntRt, Vol_before, Vol_after, PctIndex, BasisOffset, OptType, RetType",
     "Strip of Daily Fixed Price or Forward Start Options"},
    {"OSTRIPSPRD", 19,
     "Price1, Price2, Vol1m, Vol1d, Vol2m, Vol2d, Correlm, Correld, Strike, NowToSet, BegDays, EndDays, IntRt, PctIndex, BasisOffset, FwdStFlag, OptType, RetType",
     "Strip of Daily Fixed Price or Forward Start Sprd Options"},
    {"xQUANTO", 14,
     "ExRt, Price, Strike, dIntRt, fIntRt, Yield, Vol, exVol, Correl, ExpDays, OptType, Qtype, RetType",
     "Quanto Option (See Qtype codes 1-4 for Classification)"},
    {"QUANTO", 14,
     "ExRt, Price, Strike, dIntRt, fIntRt, Yield, Vol, exVol, Correl, ExpDays, OptType, Qtype, RetType",
     "Quanto Option (See Qtype codes 1-4 for Classification)"},
    {"xRBOW", 11,
     "PriceA, PriceB, Strike, IntRt, VolA, VolB, Correl, ExpDays, OptType, RetType",
     "Rainbow Option (dual commodity option)"},
    {"RBOW", 11,
     "PriceA, PriceB, Strike, IntRt, VolA, VolB, Correl, ExpDays, OptType, RetType",
     "Rainbow Option (dual commodity option)"},
    {"xSPRDOPT", 11,
     "PriceA, PriceB, Strike, IntRt, VolA, VolB, Correl, ExpDays, OptType, RetType",
     "Spread Option"},
    {"SPRDOPT", 11,
     "PriceA, PriceB, Strike, IntRt, VolA, VolB, Correl, ExpDays, OptType, RetType",
     "Spread Option"},
    {"xWSPRD", 8,
     "FwdSpd, Strike, IntRt, Vol, ExpDays, OptType, RetType",
     "Wilcox Spread Option"},
    {"WSPRD", 8,
     "FwdSpd, Strike, IntRt, Vol, ExpDays, OptType, RetType",
     "Wilcox Spread Option"},
    {"WARRANT", 12,
     "Price, Strike, IntRt,Yield, Vol, toVested, toExp, Nwar, Nshr, WarType, RetType",
     "Warrant pricing (as a Bermuda Option)"},
    {"xBASVOL", 7,
     "Forward_Price, Annual_Vol, Drift, Weight, Correl_Matrix, ExpTime",
     "Basket Volatility"},
    {"BASVOL", 7,
     "Forward_Price, Annual_Vol, Drift, Weight, Correl_Matrix, ExpTime",
     "Basket Volatility"},
    {"BASVOLT", 8,
     "Fwd_rng, Vol_rng, Weight_rng, Tset_rng, Correl_rng, ExpTime, RetType",
     "Bskt Vol with Diff. Maturities"},
    {"BASCORR", 11,
     "Fwd1_rng, Fwd2_rng, Vol1_rng, Vol2_rng, Weight1_rng, Weight2_rng, Tset1_rng, Tset2_rng, Correl_rng, ExpTime",
     "Basket Correlation"},
    {"xXCAP", 14,
     "Price_rng, IntRt_rng, Vol_rng, ExpDays_rng, Qty_rng, StripVol, CfStrike, CompStrike, OptExpDays, OptIntRt, OptType, RetType, Tsteps",
     "Option on Cap / Floor"},
    {"XCAP", 14,
     "Price_rng, IntRt_rng, Vol_rng, ExpDays_rng, Qty_rng, StripVol, CfStrike, CompStrike, OptExpDays, OptIntRt, OptType, RetType, Tsteps",
     "Option on Cap / Floor"},
    {"xXCOL", 12,
     "Price_rng, IntRt_rng, Vol_rng, ExpDays_rng, SwapVol, VolSpread, OptExpDays, Cap, Floor, OptIntRt, Tsteps",
     "Option on Collar (premium only)"},
    {"XCOL", 12,
     "Price_rng, IntRt_rng, Vol_rng, ExpDays_rng, SwapVol, VolSpread, OptExpDays, Cap, Floor, OptIntRt, Tsteps",
     "Option on Collar (premium only)"},
    {"xXCOL2", 13,
     "Price_rng, IntRt_rng, Vol_rng, ExpDays_rng, SwapVol, VolSpread, OptExpDays, Cap, Floor, OptIntRt, Tsteps, RetType",
     "Option on Collar"},
    {"XCOL2", 13,
     "Price_rng, IntRt_rng, Vol_rng, ExpDays_rng, SwapVol, VolSpread, OptExpDays, Cap, Floor, OptIntRt, Tsteps, RetType",
     "Option on Collar"},
    {"XCOL3", 14,
     "Price_rng, IntRt_rng, Vol_rng, ExpDays_rng, SwapVol, VolSpread, OptExpDays, Cap, Floor, OptIntRt, Tsteps, OptType, RetType",
     "Call or Put Option on Collar"},
    {"xYRSTRIP", 12,
     "Price_rng, Strike_rng, IntRt_rng, Vol_rng, ToSet_rng, BegDays_rng, EndDays_rng, Qty_rng, AnnualQty, Opttype, RetType",
     "Annual Strip of Daily Options"},
    {"YRSTRIP", 12,
     "Price_rng, Strike_rng, IntRt_rng, Vol_rng, ToSet_rng, BegDays_rng, EndDays_rng, Qty_rng, AnnualQty, Opttype, RetType",
     "Annual Strip of Daily Options"},
    {"xASTRIP", 15,
     "Price_rng, Vol_rng, Next_rng, End_rng, Settles_rng, SetDays, Strike, IntRt,Correl, SetPrice, ToExp, Opttype, RetType, RetMonth",
     "Asian Option on a Strip"},
    {"ASTRIP", 15,
     "Price_rng, Vol_rng, Next_rng, End_rng, Settles_rng, SetDays, Strike, IntRt,Correl, SetPrice, ToExp, Opttype, RetType, RetMonth",
     "Asian Option on a Strip"},
    {"ASTRIPMV", 16,
     "Price_rng, Vol_rng, Volume_rng, Next_rng, End_rng, Settles_rng, SetDays, Strike, IntRt,Correl, SetPrice, ToExp, Opttype, RetType, RetMonth",
     "Asian Option on a Strip with Daily Volume"},
    {"xBASVOL2d", 11,
     "Price1, Price2, Vol1, Vol2, Drift1, Drift2, Weight1, Weight2, Correl, ExpTime",
     "Basket Vol  of 2 assets"},
    {"BASVOL2d", 11,
     "Price1, Price2, Vol1, Vol2, Drift1, Drift2, Weight1, Weight2, Correl, ExpTime",
     "Basket Vol  of 2 assets"},
    {"xASTRIP2m", 20,
     "Price1, Price2, Vol1, Vol2, Next1, Next2, End1, End2, Settle1, Settle2, SetDays, Strike, IntRt, Correl, SetPrice, ToExp, Opttype, RetType, RetMonth",
     "Asian Option on a Strip of 2 assets"},
    {"ASTRIP2m", 20,
     "Price1, Price2, Vol1, Vol2, Next1, Next2, End1, End2, Settle1, Settle2, SetDays, Strike, IntRt, Correl, SetPrice, ToExp, Opttype, RetType, RetMonth",
     "Asian Option on a Strip of 2 assets"},
    {"xAdjASTRIP2m", 22,
     "Price1, Price2, Vol1, Vol2, Sig1, Sig2, Next1, Next2, End1, End2, Settle1, Settle2, SetDays, Strike, IntRt, Correl, SetPrice, ToExp, Opttype, RetType, RetMonth",
     "Crude Asian Option on a Strip of 2 assets"},
    {"AdjASTRIP2m", 22,
     "Price1, Price2, Vol1, Vol2, Sig1, Sig2, Next1, Next2, End1, End2, Settle1, Settle2, SetDays, Strike, IntRt, Correl, SetPrice, ToExp, Opttype, RetType, RetMonth",
     "Crude Asian Option on a Strip of 2 assets"},
    {"xCrudeAPO", 20,
     "Price1, Price2, Vol1, Vol2, Sig1, Sig2, AvgStart, AvgEnd, Settle1, Settle2, SetDays, Strike, IntRt, Correl, SetPrice, ToExp, Opttype, RetType, RetMonth",
     "Crude Asian Option on a Strip of 2 assets"},
    {"RUZER", 24,
     "SA1, SA2, SB1, SB2, DaysSB1, DaysSB2, VolA1, VolA2, VolB1, VolB2, CorrA1A2, CorrB1B2, CorrA1B1, CorrA2B1, CorrA1B2, CorrA2B2, Strike, IR, Tmat, Opttype, Risk, Aflag, Bflag",
     "RUzer Option Pricing Model"},
    {"xSWAPTION", 12,
     "Fwd, Qty, Swaptime, Rates, Swapvol, Strike, IntRt, Expiry, Opttype, RetType, RetMonth",
     "Option to enter a swap"},
    {"SWAPTION", 12,
     "Fwd, Qty, Swaptime, Rates, Swapvol, Strike, IntRt, Expiry, Opttype, RetType, RetMonth",
     "Option to enter a swap"},
    {"SWAPTION1", 12,
     "Fwd, Qty, Swaptime, Rates, Strike, Swapvol, IntRt, Expiry, Opttype, RetType, RetMonth",
     "Option to enter a swap with different fixed prices"},
};

// Any difference in name, type length, argument text or help text fails and reports the function's
// name. A row that is out of order reports its index instead.
TEST(RegistrationTable, EveryRowExactToTheCharacter) {
    // Both table tests call this before reading any row, so each still holds when it runs alone or
    // first.
    fill_table_lengths();
    // An ASSERT, so a count mismatch stops the test before the loop can index past the end of
    // either array.
    ASSERT_EQ(std::size(kPublished), static_cast<std::size_t>(kRegistrationRows));
    for (int i = 0; i < kRegistrationRows; ++i) {
        const PublishedRow& want = kPublished[i];
        const RegistrationRow& row = registration_table[i];
        EXPECT_EQ(text(row.text[kProcedure]), want.name) << i;
        // Builds the expected type text from the letter count. For EURO that is "RRRRRRRRR", nine
        // 'R's.
        EXPECT_EQ(text(row.text[kTypeText]), std::string(want.letters, 'R')) << want.name;
        EXPECT_EQ(text(row.text[kArgumentText]), want.arguments) << want.name;
        EXPECT_EQ(text(row.text[kFunctionHelp]), want.help) << want.name;
        // Shortcut, help topic and argument help are empty in every row, so their counted strings
        // hold only a zero length byte.
        EXPECT_EQ(text(row.text[kShortcut]), "") << want.name;
        EXPECT_EQ(text(row.text[kHelpTopic]), "") << want.name;
        EXPECT_EQ(text(row.text[kArgumentHelp]), "") << want.name;
    }
}

// Holds for any table, independent of kPublished. It checks unique names, one text per name, type
// length matching the argument list, correct length bytes, and the bounds a built function reads
// within.
TEST(RegistrationTable, RowsAgreeWithDeclarations) {
    fill_table_lengths();
    std::set<std::string> names;
    int built = 0;
    // Covers every row, including the ones with no function behind them.
    for (const RegistrationRow& row : registration_table) {
        const std::string name = text(row.text[kProcedure]);
        // insert() returns false for a name already in the set, so a repeated name is reported
        // once for each repeat.
        EXPECT_TRUE(names.insert(name).second) << name << " twice";
        // The procedure text and the function text must be the same name.
        EXPECT_EQ(name, text(row.text[kFunctionText]));
        const std::string type = text(row.text[kTypeText]);
        EXPECT_EQ(type, std::string(type.size(), 'R')) << name;
        // argument_count must find exactly one fewer name than there are type letters; the extra
        // letter is for the result. A name dropped from the argument text, or an extra 'R', breaks
        // this equality.
        EXPECT_EQ(static_cast<int>(type.size()), argument_count(text(row.text[kArgumentText]).c_str()) + 1) << name;
        // A macro type of "1" is what the third test counts as a worksheet function.
        EXPECT_EQ(text(row.text[kMacroType]), "1");
        EXPECT_EQ(text(row.text[kCategory]), "QUENTAX Add-In");
        // The first byte, read as unsigned, must equal the length of what follows. A string longer
        // than 255 characters can never pass, because its length does not fit in the byte.
        for (const char* s : row.text) EXPECT_EQ(static_cast<unsigned char>(s[0]), std::string(s + 1).size()) << name;
        // Rows without a function are checked above as text only. The checks below need the
        // function's own description.
        if (row.function == nullptr) continue;
        ++built;
        EXPECT_EQ(row.function->name, name);
        // Arity is the number of arguments, which is the type length minus the result letter.
        EXPECT_EQ(row.function->arity, static_cast<int>(type.size()) - 1) << name;
        // No more arguments can be ranges than there are arguments in total.
        EXPECT_LE(row.function->range_args, row.function->arity) << name;
        // ret.index must name one of the function's own arguments, counted from zero, so it lies
        // in the range 0 to arity - 1.
        EXPECT_LT(row.function->ret.index, row.function->arity) << name;
        // Only functions with an array result read ret.min..ret.max out of a PricingResult.
        // Without an array, those bounds are not checked.
        if (row.function->array != nullptr) {
            EXPECT_GE(row.function->ret.min, 0) << name << " reads its result block below 0";
            // ret.max must be strictly below kSize, since kSize is one past the last slot.
            EXPECT_LT(row.function->ret.max, PricingResult::kSize) << name << " reads past its result block";
        }
    }
    // The set keeps only distinct names, so this count holds only if there are no duplicates and
    // no row is missing.
    EXPECT_EQ(names.size(), 81u);
    // A lower bound, so more rows may gain functions without changing this test.
    EXPECT_GE(built, 6);
}

using OpenedAddin = AddinTest;

// Runs with the add-in already opened by the fixture, which exposes the host as host.
TEST_F(OpenedAddin, RegistersEveryBuiltFunctionWithItsStrings) {
    int built = 0;
    for (const RegistrationRow& row : registration_table) {
        const std::string name = text(row.text[kProcedure]);
        // Looked up for every row, but checked only for built rows. An unbuilt row that did
        // register is caught by the count below.
        const Registration* r = host.find_function(name);
        if (row.function == nullptr) continue;
        ++built;
        // An ASSERT, so a missing registration stops the test before r is dereferenced.
        ASSERT_NE(r, nullptr) << name;
        EXPECT_EQ(r->procedure, name);
        // The host sees the same strings as the table without their length bytes, so the length
        // bytes and the text must agree.
        EXPECT_EQ(r->type_text, text(row.text[kTypeText]));
        EXPECT_EQ(r->argument_text, text(row.text[kArgumentText]));
        EXPECT_EQ(r->function_help, text(row.text[kFunctionHelp]));
        EXPECT_EQ(r->category, "QUENTAX Add-In");
        EXPECT_EQ(r->shortcut, "");
        // Exactly one argument-help entry reaches the host for each function.
        EXPECT_EQ(r->argument_help.size(), 1u);
    }
    // Counts the host's own registrations, not the table rows.
    int functions = 0;
    // Registrations whose macro type is not "1" are left out, so they do not affect the comparison
    // with built.
    for (const Registration& r : host.registrations()) functions += r.macro_type == "1";
    // Equal counts, together with each built row being found above, mean no unbuilt row and no
    // extra function registered.
    EXPECT_EQ(functions, built) << "exactly the declared functions register";
    // Nothing the host handed out during opening is still held once opening has finished.
    EXPECT_EQ(host.outstanding(), 0) << "the add-in's own file name was released";
    // The lowercase name must still find a registration carrying EURO's argument and help texts,
    // so the host's lookup is expected to ignore case.
    const Registration* euro = host.find_function("euro");
    ASSERT_NE(euro, nullptr);
    // Spelled out literally, not taken from the table, so a change to the table's EURO row fails
    // here as well as in the first test.
    EXPECT_EQ(euro->argument_text, "Price, Strike, IntRt,Yield, Vol, ExpDays, OptType, RetType");
    EXPECT_EQ(euro->function_help, "European Option (Black-Scholes) ");
}

}  // namespace
