// What the Calc add-in tests share: the command line's answers, the comparison of a cell's value
// with them, UNO blocks built from numbers, and a sample of calls made through any object that has
// the generated methods, held by a reference (the component in process, or the one in the
// shipped library).
#pragma once

#include <gtest/gtest.h>

#include <com/sun/star/uno/Any.hxx>
#include <com/sun/star/uno/Sequence.hxx>
#include <rtl/ustring.hxx>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace calc_test {

using css::uno::Any;
using Row = css::uno::Sequence<Any>;
using Block = css::uno::Sequence<Row>;

inline uint64_t bits_of(double x) {
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

inline std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What the command line prints for each formula, one line each.
inline std::vector<std::string> command_line(const std::vector<std::string>& formulas) {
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
    {521, "#NULL!"}, {532, "#DIV/0!"}, {519, "#VALUE!"}, {524, "#REF!"},
    {525, "#NAME?"}, {503, "#NUM!"},   {32767, "#N/A"}};

inline void expect_same_as_command_line(double cell, const std::string& printed, const std::string& what) {
    if (std::isnan(cell)) {
        const int code = static_cast<int>(bits_of(cell) & 0xFFFF);
        ASSERT_TRUE(kLiterals.count(code)) << what << ": code " << code;
        EXPECT_EQ(kLiterals.at(code), printed) << what;
    } else {
        EXPECT_EQ(bits_of(cell), bits_of(std::strtod(printed.c_str(), nullptr)))
            << what << ": " << cell << " vs " << printed;
    }
}

inline Block rows(const std::vector<std::vector<Any>>& cells) {
    Block b(static_cast<sal_Int32>(cells.size()));
    for (std::size_t r = 0; r < cells.size(); ++r) {
        b.getArray()[r] = Row(cells[r].data(), static_cast<sal_Int32>(cells[r].size()));
    }
    return b;
}

inline Block column(const std::vector<Any>& cells) {
    Block b(static_cast<sal_Int32>(cells.size()));
    for (std::size_t i = 0; i < cells.size(); ++i) b.getArray()[i] = Row(&cells[i], 1);
    return b;
}

inline Block matrix(const std::vector<std::vector<double>>& rows) {
    Block b(static_cast<sal_Int32>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        Row row(static_cast<sal_Int32>(rows[r].size()));
        for (std::size_t c = 0; c < rows[r].size(); ++c) row.getArray()[c] <<= rows[r][c];
        b.getArray()[r] = row;
    }
    return b;
}

inline Any num(double x) { return Any(x); }
inline Any str(const char* s) { return Any(rtl::OUString::createFromAscii(s)); }
inline Block numbers(const std::vector<double>& xs) {
    std::vector<Any> cells;
    for (double x : xs) cells.push_back(num(x));
    return column(cells);
}

// A sample of calls, each with the formula the command line evaluates for it: values, errors
// (text, an omitted trailing argument, a RetType out of range, a blank cell) and range functions
// with cell ranges, arrays and a matrix.
template <class Functions>
std::vector<std::pair<std::string, double>> sample_calls(const Functions& addin) {
    return {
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
}

// Runs the sample through addin and compares every cell with the command line.
template <class Functions>
void expect_sample_as_command_line(const Functions& addin) {
    const std::vector<std::pair<std::string, double>> calls = sample_calls(addin);
    std::vector<std::string> formulas;
    for (const auto& c : calls) formulas.push_back(c.first);
    const std::vector<std::string> printed = command_line(formulas);
    ASSERT_EQ(printed.size(), calls.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        expect_same_as_command_line(calls[i].second, printed[i], calls[i].first);
    }
    // The sample's values are numbers where it expects them.
    EXPECT_FALSE(std::isnan(calls[0].second));
    EXPECT_FALSE(std::isnan(calls[7].second));
    EXPECT_FALSE(std::isnan(calls[9].second));
}

}  // namespace calc_test
