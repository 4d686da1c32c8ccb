// The Calc add-in component without an office: Calc's error encoding, UNO values turned into the
// host values the frame collects, the component's methods against the command line, and the
// generated interface and texts against the registration table.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <rtl/ref.hxx>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "addin/registration_table.h"
#include "calc/component.h"
#include "calc/names.h"
#include "emulated_host/emulated_host.h"

namespace {

using css::uno::Any;
using Row = css::uno::Sequence<Any>;
using Block = css::uno::Sequence<Row>;

uint64_t bits_of(double x) {
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What the command line prints for each formula, one line each.
std::vector<std::string> command_line(const std::vector<std::string>& formulas) {
    char dir[] = "/tmp/quentax_calc_XXXXXX";
    EXPECT_NE(mkdtemp(dir), nullptr);
    const std::string base = dir;
    {
        std::ofstream in(base + "/in");
        for (const std::string& f : formulas) in << f << "\n";
    }
    const std::string command =
        std::string("'") + QUENTAX_CLI_PATH + "' - <" + base + "/in >" + base + "/out";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::vector<std::string> lines;
    std::stringstream out(slurp(base + "/out"));
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    std::system(("rm -rf " + base).c_str());
    return lines;
}

// A cell's value as the command line prints it: the error literal of Calc's code, or the number
// (compared by its bits after reading the command line's shortest form back).
const std::map<int, std::string> kLiterals = {
    {kCalcErrorNull, "#NULL!"}, {kCalcErrorDiv0, "#DIV/0!"}, {kCalcErrorValue, "#VALUE!"},
    {kCalcErrorRef, "#REF!"},   {kCalcErrorName, "#NAME?"},  {kCalcErrorNum, "#NUM!"},
    {kCalcErrorNA, "#N/A"}};

void expect_same_as_command_line(double cell, const std::string& printed, const std::string& what) {
    if (std::isnan(cell)) {
        const int code = static_cast<int>(bits_of(cell) & 0xFFFF);
        ASSERT_TRUE(kLiterals.count(code)) << what << ": code " << code;
        EXPECT_EQ(kLiterals.at(code), printed) << what;
    } else {
        EXPECT_EQ(bits_of(cell), bits_of(std::strtod(printed.c_str(), nullptr)))
            << what << ": " << cell << " vs " << printed;
    }
}

Block rows(const std::vector<std::vector<Any>>& cells) {
    Block b(static_cast<sal_Int32>(cells.size()));
    for (std::size_t r = 0; r < cells.size(); ++r) {
        b.getArray()[r] = Row(cells[r].data(), static_cast<sal_Int32>(cells[r].size()));
    }
    return b;
}

Block column(const std::vector<Any>& cells) {
    Block b(static_cast<sal_Int32>(cells.size()));
    for (std::size_t i = 0; i < cells.size(); ++i) b.getArray()[i] = Row(&cells[i], 1);
    return b;
}

Block matrix(const std::vector<std::vector<double>>& rows) {
    Block b(static_cast<sal_Int32>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        Row row(static_cast<sal_Int32>(rows[r].size()));
        for (std::size_t c = 0; c < rows[r].size(); ++c) row.getArray()[c] <<= rows[r][c];
        b.getArray()[r] = row;
    }
    return b;
}

Any num(double x) { return Any(x); }
Any str(const char* s) { return Any(rtl::OUString::createFromAscii(s)); }
Block numbers(const std::vector<double>& xs) {
    std::vector<Any> cells;
    for (double x : xs) cells.push_back(num(x));
    return column(cells);
}

}  // namespace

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

TEST_F(CalcAddIn, ValuesAndErrorsAreTheCommandLines) {
    const std::vector<std::pair<std::string, double>> calls = {
        {"EURO(100,100,0.05,0.02,0.2,365.25,1,0)",
         addin->EURO(num(100), num(100), num(0.05), num(0.02), num(0.2), num(365.25), num(1), num(0))},
        {"xEURO(90,100,0.05,0.02,0.2,365.25,0,3)",
         addin->xEURO(num(90), num(100), num(0.05), num(0.02), num(0.2), num(365.25), num(0), num(3))},
        // Cell references arrive as one-cell blocks.
        {"EURO(100,100,0.05,0.02,0.2,365.25,1,1)",
         addin->EURO(Any(numbers({100})), num(100), num(0.05), num(0.02), num(0.2), num(365.25),
                     num(1), Any(numbers({1})))},
        // Text, an omitted trailing argument, a RetType out of range, a blank cell.
        {"EURO(\"100\",100,0.05,0.02,0.2,365.25,1,0)",
         addin->EURO(str("100"), num(100), num(0.05), num(0.02), num(0.2), num(365.25), num(1), num(0))},
        {"EURO(100,100,0.05,0.02,0.2,365.25,1,)",
         addin->EURO(num(100), num(100), num(0.05), num(0.02), num(0.2), num(365.25), num(1), Any())},
        {"EURO(100,100,0.05,0.02,0.2,365.25,1,99)",
         addin->EURO(num(100), num(100), num(0.05), num(0.02), num(0.2), num(365.25), num(1), num(99))},
        {"EURO(100,100,0.05,0.02,0.2,365.25,1,)",
         addin->EURO(num(100), num(100), num(0.05), num(0.02), num(0.2), num(365.25), num(1),
                     Any(column({str("")})))},
        // Range functions: strips of months, and a basket with its correlation matrix.
        {"ASTRIP({100;104;98},{0.3;0.25;0.35},{0.1;0.19;0.27},{0.17;0.26;0.36},{20;21;22},0,100,0.05,0.6,0,0.4,1,0,2)",
         addin->ASTRIP(numbers({100, 104, 98}), numbers({0.3, 0.25, 0.35}), numbers({0.1, 0.19, 0.27}),
                       numbers({0.17, 0.26, 0.36}), numbers({20, 21, 22}), num(0), num(100),
                       num(0.05), num(0.6), num(0), num(0.4), num(1), num(0), num(2))},
        {"ASTRIP({100;\"\";98},{0.3;0.25;0.35},{0.1;0.19;0.27},{0.17;0.26;0.36},{20;21;22},0,100,0.05,0.6,0,0.4,1,0,2)",
         addin->ASTRIP(column({num(100), str(""), num(98)}), numbers({0.3, 0.25, 0.35}),
                       numbers({0.1, 0.19, 0.27}), numbers({0.17, 0.26, 0.36}), numbers({20, 21, 22}),
                       num(0), num(100), num(0.05), num(0.6), num(0), num(0.4), num(1), num(0), num(2))},
        {"xBASVOL({100;60;30},{0.3;0.2;0.4},{0.01;-0.02;0.03},{1;2;0.5},{1,0.5,-0.2;0.5,1,0.3;-0.2,0.3,1},1.5)",
         addin->xBASVOL(numbers({100, 60, 30}), numbers({0.3, 0.2, 0.4}), numbers({0.01, -0.02, 0.03}),
                        numbers({1, 2, 0.5}), matrix({{1, 0.5, -0.2}, {0.5, 1, 0.3}, {-0.2, 0.3, 1}}),
                        num(1.5))},
        {"BASVOL({100,50},{0.3,0.2},{0,0},{1,2},{1,0.5;0.5,1},\"x\")",
         addin->BASVOL(matrix({{100, 50}}), matrix({{0.3, 0.2}}), matrix({{0, 0}}), matrix({{1, 2}}),
                       matrix({{1, 0.5}, {0.5, 1}}), str("x"))},
    };
    std::vector<std::string> formulas;
    for (const auto& c : calls) formulas.push_back(c.first);
    const std::vector<std::string> printed = command_line(formulas);
    ASSERT_EQ(printed.size(), calls.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        expect_same_as_command_line(calls[i].second, printed[i], calls[i].first);
    }
    EXPECT_FALSE(std::isnan(calls[0].second));
    EXPECT_FALSE(std::isnan(calls[7].second));
    EXPECT_FALSE(std::isnan(calls[9].second));
}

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
