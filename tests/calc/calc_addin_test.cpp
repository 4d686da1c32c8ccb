// The Calc add-in component without an office: Calc's error encoding, UNO values turned into the
// host values the frame collects, the component's methods against the command line, and the
// generated interface and texts against the registration table.
#include <gtest/gtest.h>

#include <rtl/ref.hxx>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "addin/registration_table.h"
#include "calc/component.h"
#include "calc/names.h"
#include "emulated_host/emulated_host.h"
#include "tests/calc/calc_test_support.h"

using namespace calc_test;
using css::uno::Any;

// Calc reads an error from a NaN's low 16 mantissa bits; each host error shows as Calc's own.
TEST(CalcErrors, EachHostErrorIsCarriedInANaNAsCalcsCode) {
    const struct {
        int host;
        uint16_t calc;
    } cases[] = {{xlerrNum, 503},   {xlerrValue, 519}, {xlerrNA, 32767}, {xlerrDiv0, 532},
                 {xlerrNull, 521},  {xlerrRef, 524},   {xlerrName, 525}};
    for (const auto& c : cases) {
        EXPECT_EQ(calc_error_code(c.host), c.calc);
        XLOPER err{};
        err.xltype = xltypeErr;
        err.val.err = static_cast<uint16_t>(c.host);
        const double shown = calc_result(err);
        EXPECT_TRUE(std::isnan(shown)) << c.calc;
        // A quiet NaN of positive sign whose low 16 bits are the code and the rest of the low
        // word empty (Calc reads a set high half as #VALUE!).
        EXPECT_EQ(bits_of(shown) >> 32, 0x7FF80000u) << c.calc;
        EXPECT_EQ(bits_of(shown) & 0xFFFFFFFFu, c.calc) << c.calc;
    }
    XLOPER number{};
    number.xltype = xltypeNum;
    number.val.num = -0.0;
    EXPECT_EQ(bits_of(calc_result(number)), bits_of(-0.0));
}

TEST(CalcArguments, ScalarsBecomeTheHostValuesOfACell) {
    CalcArgument omitted{Any()};
    EXPECT_EQ(omitted.host_value()->xltype, xltypeMissing);
    CalcArgument number{num(2.5)};
    EXPECT_EQ(number.host_value()->xltype, xltypeNum);
    EXPECT_EQ(number.host_value()->val.num, 2.5);
    CalcArgument whole{Any(sal_Int32(7))};
    EXPECT_EQ(whole.host_value()->xltype, xltypeNum);
    EXPECT_EQ(whole.host_value()->val.num, 7.0);
    // Text typed into the call, even empty text, is text (a blank exists only in a range).
    for (const char* s : {"abc", "5", ""}) {
        CalcArgument text{str(s)};
        EXPECT_EQ(text.host_value()->xltype, xltypeStr) << s;
    }
    CalcArgument boolean{Any(true)};
    EXPECT_EQ(boolean.host_value()->xltype, xltypeBool);
}

TEST(CalcArguments, BlocksBecomeArraysWithBlanksAsEmptyCells) {
    const Block block = rows({{num(1.0), str("")}, {str("x"), Any()}});
    for (int as_any = 0; as_any < 2; ++as_any) {
        CalcArgument arg = as_any ? CalcArgument(Any(block)) : CalcArgument(block);
        const XLOPER& x = *arg.host_value();
        ASSERT_EQ(x.xltype, xltypeMulti);
        ASSERT_EQ(x.val.array.rows, 2);
        ASSERT_EQ(x.val.array.columns, 2);
        const XLOPER* cells = x.val.array.lparray;
        EXPECT_EQ(cells[0].xltype, xltypeNum);
        EXPECT_EQ(cells[0].val.num, 1.0);
        EXPECT_EQ(cells[1].xltype, xltypeNil);  // a blank cell arrives as an empty string
        EXPECT_EQ(cells[2].xltype, xltypeStr);
        EXPECT_EQ(cells[3].xltype, xltypeNil);
    }
    // A single cell is a one-cell array, as a reference to one cell coerces to.
    CalcArgument single{Any(column({num(4.0)}))};
    ASSERT_EQ(single.host_value()->xltype, xltypeMulti);
    EXPECT_EQ(single.host_value()->val.array.lparray[0].val.num, 4.0);
    // An empty block is a missing argument.
    CalcArgument empty{Block()};
    EXPECT_EQ(empty.host_value()->xltype, xltypeMissing);
}

TEST(CalcArguments, ABlockLargerThanAnyFunctionAcceptsIsNeverCopied) {
    for (const RegistrationRow& row : registration_table) {
        ASSERT_NE(row.function, nullptr);
        EXPECT_LE(row.function->large.max_cells, kMaxCalcBlockCells) << row.function->name;
    }
    EXPECT_LE(kMaxRangeCells, kMaxCalcBlockCells);
    Block huge(300);
    for (sal_Int32 r = 0; r < huge.getLength(); ++r) huge.getArray()[r] = Row(300);
    CalcArgument arg{huge};
    const XLOPER& x = *arg.host_value();
    ASSERT_EQ(x.xltype, xltypeMulti);
    EXPECT_GT(x.val.array.rows * x.val.array.columns, kMaxCalcBlockCells);
    EXPECT_GT(x.val.array.rows, 1);
    EXPECT_GT(x.val.array.columns, 1);
}

class CalcAddIn : public testing::Test {
protected:
    void TearDown() override {
        EXPECT_EQ(host.outstanding(), 0) << "a coerced value was left unfreed";
        EXPECT_EQ(host.bad_frees(), 0);
    }
    EmulatedHost host;  // answers the frame's coercions, as the component's own stand-in does in Calc
    rtl::Reference<QuentaxAddIn> addin = new QuentaxAddIn;
};

TEST_F(CalcAddIn, ValuesAndErrorsAreTheCommandLines) { expect_sample_as_command_line(addin); }

TEST_F(CalcAddIn, WizardTextsAndNamesComeFromTheDescriptions) {
    EXPECT_EQ(addin->getDisplayFunctionName("euro"), "EURO");
    EXPECT_EQ(addin->getProgrammaticFuntionName("basvol2D"), "BASVOL2d");
    EXPECT_EQ(addin->getProgrammaticCategoryName("EURO"), "Add-In");
    EXPECT_EQ(addin->getDisplayArgumentName("EURO", 0), "Price");
    EXPECT_TRUE(addin->getArgumentDescription("EURO", 7).indexOf("Codes: 0 ") >= 0)
        << addin->getArgumentDescription("EURO", 7);
    EXPECT_TRUE(addin->getDisplayArgumentName("EURO", 8).isEmpty());
    EXPECT_TRUE(addin->getFunctionDescription("NOSUCH").isEmpty());
    const auto names = addin->getCompatibilityNames("xEURO");
    ASSERT_EQ(names.getLength(), 1);
    EXPECT_EQ(names[0].Locale.Language, "en");
    EXPECT_EQ(names[0].Locale.Country, "US");
    EXPECT_EQ(names[0].Name, "xEURO");
    EXPECT_EQ(addin->getServiceName(), QX_CALC_SERVICE);
    EXPECT_TRUE(addin->supportsService("com.sun.star.sheet.AddIn"));
}

// Every registered function is a method of the interface with its arity, typed ranges for its
// leading range arguments, and a purpose and a name and meaning for every argument in the wizard.
TEST(CalcGenerated, EveryRegisteredFunctionIsInTheInterfaceAndTheWizard) {
    fill_table_lengths();
    ASSERT_EQ(calc_function_count, kRegistrationRows);
    const std::string idl = slurp(std::string(QUENTAX_CALC_GENERATED) + "/XQuentaxFunctions.idl");
    for (int i = 0; i < kRegistrationRows; ++i) {
        const WorksheetFunction& f = *registration_table[i].function;
        const CalcFunctionText& t = calc_function_texts[i];
        EXPECT_STREQ(t.name, f.name);
        EXPECT_EQ(t.row, i);
        EXPECT_GT(std::strlen(t.purpose), 0u) << f.name;
        std::string declaration = std::string("    double ") + f.name + "(";
        for (int a = 0; a < f.arity; ++a) {
            EXPECT_GT(std::strlen(t.argument_name[a]), 0u) << f.name << " " << a;
            EXPECT_GT(std::strlen(t.argument_meaning[a]), 0u) << f.name << " " << t.argument_name[a];
            declaration += std::string(a ? ", " : "") + "[in] " +
                           (a < f.range_args ? "sequence< sequence< any > >" : "any") + " a" +
                           std::to_string(a);
        }
        EXPECT_NE(idl.find(declaration + ");\n"), std::string::npos) << declaration;
    }
    // The extension holds the library, the type library, the component list, the manifest and
    // the description.
    const std::string oxt = slurp(QUENTAX_CALC_OXT);
    for (const char* entry : {"META-INF/manifest.xml", "description.xml", QX_CALC_COMPONENTS,
                              QX_CALC_TYPES, QX_CALC_LIBRARY}) {
        EXPECT_NE(oxt.find(entry), std::string::npos) << entry;
    }
}
