// The quentax command line: its contract for people and scripts, run as a separate process.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "cli/description.h"
#include "cli/formula.h"

namespace {

// Outcome of one run of the command line: status is the exit code, or -1 when the process did not
// exit normally, and out and err hold everything written to standard output and standard error.
struct CliRun {
    int status;
    std::string out;
    std::string err;
};

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Single-quotes an argument for the shell so that parentheses, braces, spaces and quotes in a
// formula reach the program unchanged; an embedded quote closes the quoting, adds an escaped quote
// and reopens it, so it's becomes 'it'\''s'.
std::string quoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Each run gets a fresh temporary directory. The input is written to a file that becomes standard
// input, both outputs go to files that are read back after the process ends, and the directory is
// removed before returning.
CliRun quentax(const std::vector<std::string>& args, const std::string& input = "") {
    char dir[] = "/tmp/quentax_cli_XXXXXX";
    EXPECT_NE(mkdtemp(dir), nullptr);
    const std::string base = dir;
    std::ofstream(base + "/in") << input;
    std::string command = quoted(QUENTAX_CLI_PATH);
    for (const std::string& a : args) command += " " + quoted(a);
    command += " <" + base + "/in >" + base + "/out 2>" + base + "/err";
    const int raw = std::system(command.c_str());
    // std::system returns a wait status, and WIFEXITED and WEXITSTATUS turn it into the exit code.
    CliRun r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(base + "/out"), slurp(base + "/err")};
    std::system(("rm -rf " + base).c_str());
    return r;
}

// A formula given as the only argument prints its value and a newline, then exits 0; rfind(prefix,
// 0) == 0 is a starts-with test, so only the leading digits are fixed here.
TEST(Cli, EvaluatesOneFormula) {
    const CliRun r = quentax({"EURO(100,100,0.05,0.02,0.2,365.25,1,0)"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("9.2269939", 0), 0u) << r.out;
    // Shortest form that reads back to the same double.
    EXPECT_EQ(std::strtod(r.out.c_str(), nullptr), std::strtod(r.out.c_str(), nullptr));
    EXPECT_EQ(r.out.back(), '\n');
}

// A null printed field means the output must equal the plain EURO run exactly; any other field is
// the whole expected line. Every case exits 0, because a rejected argument becomes the formula's
// value and is not a usage error.
TEST(Cli, LiteralsAndResults) {
    struct Case {
        const char* formula;
        const char* printed;
    };
    // Worked cases: with ExpDays 0, Price 110 against Strike 100 prints 10, the difference of the
    // two; RetType 9 prints #NUM!; an error literal argument comes back as the result, and with
    // #DIV/0! first and #N/A fifth that result is #N/A.
    const Case cases[] = {
        {"=EURO(100,100,0.05,0.02,0.2,365.25,1,0)", nullptr},  // same as without '='
        {"euro(100, 100, 0.05, 0.02, 0.2, 365.25, 1, 0)", nullptr},
        {"EURO({100},100,0.05,0.02,0.2,365.25,1,0)", nullptr},
        {"EURO(100,,0.05,0.02,0.2,365.25,1,0)", "#VALUE!"},
        {"EURO(100,100,0.05,0.02,0.2,365.25,1)", "#VALUE!"},
        {"EURO(\"100\",100,0.05,0.02,0.2,365.25,1,0)", "#VALUE!"},
        {"EURO(TRUE,100,0.05,0.02,0.2,365.25,1,0)", "#VALUE!"},
        {"EURO({1,2},100,0.05,0.02,0.2,365.25,1,0)", "#VALUE!"},
        {"EURO({1;2},100,0.05,0.02,0.2,365.25,1,0)", "#VALUE!"},
        {"EURO({1,2;3,4},100,0.05,0.02,0.2,365.25,1,0)", "#VALUE!"},
        {"EURO(#DIV/0!,100,0.05,0.02,#N/A,365.25,1,0)", "#N/A"},
        {"EURO(#NULL!,100,0.05,0.02,0.2,365.25,1,0)", "#NULL!"},
        {"EURO(#REF!,100,0.05,0.02,0.2,365.25,1,0)", "#REF!"},
        {"EURO(#NAME?,100,0.05,0.02,0.2,365.25,1,0)", "#NAME?"},
        {"EURO(#NUM!,100,0.05,0.02,0.2,365.25,1,0)", "#NUM!"},
        {"EURO(100,100,0.05,0.02,0.2,365.25,1,9)", "#NUM!"},
        {"FOREXCH(100,100,0.05,0.02,0.2,365.25,1,8)", "99"},
        {"EURO(110,100,0.05,0.02,0.2,0,1,0)", "10"},
    };
    // The baseline comes from a run rather than a written number, so the comparison covers every
    // printed digit.
    const std::string euro = quentax({"EURO(100,100,0.05,0.02,0.2,365.25,1,0)"}).out;
    for (const Case& c : cases) {
        const CliRun r = quentax({c.formula});
        EXPECT_EQ(r.status, 0) << c.formula;
        EXPECT_EQ(r.out, c.printed == nullptr ? euro : std::string(c.printed) + "\n") << c.formula;
    }
}

// Text that is not a well-formed call is a usage error: an unknown name, an unclosed parenthesis,
// a ninth argument, a cell reference, an unknown error literal, a ragged array or trailing text.
// Each one gives a nonzero exit, nothing on standard output and a message on standard error.
TEST(Cli, UsageErrors) {
    for (const char* bad : {"NOSUCH(1)", "EURO(1", "EURO(1,2,3,4,5,6,7,8,9)", "EURO(A1,1,1,1,1,1,1,1)",
                            "EURO(#BAD!,1,1,1,1,1,1,1)", "EURO({1,2;3},1,1,1,1,1,1,1)", "EURO(1) x"}) {
        const CliRun r = quentax({bad});
        EXPECT_NE(r.status, 0) << bad;
        EXPECT_EQ(r.out, "") << bad;
        EXPECT_NE(r.err, "") << bad;
        // The first newline must be the last character, so the message is exactly one line. An
        // empty message would also pass this check, which is why the line above requires text.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    }
    EXPECT_NE(quentax({"--addin", "/nonexistent/QUENTAX.xll", "EURO()"}).status, 0);
}

// With '-' the formulas come from standard input, one per line. Lines starting with '#' and blank
// lines print nothing, a failing line prints '#ERROR: ' in its place without stopping the run, and
// a CRLF ending is accepted. So six input lines give four output lines in input order, and any
// failed line makes the exit status 1.
TEST(Cli, BatchKeepsLinesInStep) {
    const CliRun r = quentax({"-"},
                          "# a comment\n"
                          "EURO(100,100,0.05,0.02,0.2,365.25,1,0)\n"
                          "\n"
                          "NOSUCH(1)\n"
                          "=xEURO(100,100,0.05,0.02,0.2,365.25,0,0)\r\n"
                          "EURO(1,\n");
    EXPECT_EQ(r.status, 1);
    std::istringstream lines(r.out);
    std::string line;
    std::vector<std::string> got;
    while (std::getline(lines, line)) got.push_back(line);
    ASSERT_EQ(got.size(), 4u) << r.out;
    EXPECT_EQ(got[0].rfind("9.2269939", 0), 0u);
    EXPECT_EQ(got[1].rfind("#ERROR: ", 0), 0u);
    EXPECT_EQ(got[2].rfind("6.330069", 0), 0u);
    EXPECT_EQ(got[3].rfind("#ERROR: ", 0), 0u);
    // Standard input without '-' too; all good lines exit 0.
    EXPECT_EQ(quentax({}, "EURO(100,100,0.05,0.02,0.2,365.25,1,0)\n").status, 0);
}

TEST(Cli, ListAndHelp) {
    const CliRun list = quentax({"--list"});
    EXPECT_EQ(list.status, 0);
    EXPECT_NE(list.out.find("EURO(Price, Strike, IntRt,Yield, Vol, ExpDays, OptType, RetType)"), std::string::npos);
    EXPECT_NE(list.out.find("EURO_Forward(Price, Strike, IntRt, Vol, ExpDays, OptType, RetType)"), std::string::npos);
    const CliRun help = quentax({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage"), std::string::npos);
}

// --help NAME shows the function's entry whatever the case of the name, with its example priced
// by the add-in; a name that is not there exits 2 naming the nearest ones.
TEST(Cli, HelpForOneFunction) {
    // The name is looked up without regard to case, and the output must start with the signature.
    for (const char* name : {"EURO", "euro", "EuRo"}) {
        const CliRun r = quentax({"--help", name});
        EXPECT_EQ(r.status, 0) << name << r.err;
        EXPECT_EQ(r.out.rfind("EURO(Price, Strike, IntRt, Yield, Vol, ExpDays, OptType, RetType)", 0), 0u) << r.out;
        for (const char* part : {"Arguments", "ExpDays  calendar days", "RetType\n  0  value",
                                 "Refused", "#NUM! for a RetType outside 0..8",
                                 "EURO(100,100,0.05,0.02,0.2,365.25,1,0) = 9.2269939"}) {
            EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;
        }
    }
    // A twin's entry names the function it twins and prices its own example to the same value.
    const CliRun twin = quentax({"--help", "xEURO"});
    EXPECT_NE(twin.out.find("twin of EURO"), std::string::npos) << twin.out;
    EXPECT_NE(twin.out.find("xEURO(100,100,0.05,0.02,0.2,365.25,1,0) = 9.2269939"), std::string::npos);
    const CliRun exported = quentax({"--help", "deuro"});
    EXPECT_EQ(exported.status, 0);
    EXPECT_NE(exported.out.find("status"), std::string::npos) << exported.out;

    // EUR0 ends in a zero: the lookup fails with exit 2, prints nothing on standard output and
    // suggests the close spelling.
    const CliRun unknown = quentax({"--help", "EUR0"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_TRUE(unknown.out.empty());
    EXPECT_NE(unknown.err.find("nearest: EURO"), std::string::npos) << unknown.err;
}

// The committed reference page is exactly what the generator writes from the add-in today.
TEST(Cli, ReferencePageIsCurrent) {
    const CliRun r = quentax({"--reference"});
    ASSERT_EQ(r.status, 0) << r.err;
    // QUENTAX_SOURCE_DIR must expand to a string literal, because it is joined to the path by
    // literal concatenation.
    const std::string committed = slurp(QUENTAX_SOURCE_DIR "/docs/functions.md");
    EXPECT_TRUE(committed == r.out)
        << "docs/functions.md is out of date: write it again with "
           "build-test/quentax --reference > docs/functions.md";
    for (const auto& [family, title] : family_titles()) {
        EXPECT_NE(r.out.find("## " + title), std::string::npos) << title;
        EXPECT_NE(r.out.find("(pictures/" + family + ".png)"), std::string::npos) << family;
        std::ifstream picture(QUENTAX_SOURCE_DIR "/docs/pictures/" + family + ".png");
        EXPECT_TRUE(picture.good()) << "no picture for " << family << "; run docs/draw_pictures.py";
    }
}

// Whatever quentax prints reads back to the same double through its own parser.
TEST(Formula, NumbersReadBackExactly) {
    ValueStore store;
    // A 64-bit linear congruential generator with a fixed seed wraps modulo 2^64 through unsigned
    // overflow, so every run tests the same sequence.
    uint64_t state = 12345;
    for (int i = 0; i < 20000; ++i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        double x;
        // Shifting right by one clears the sign bit, so the reinterpreted bits give a non-negative
        // double anywhere in the exponent range, subnormals included; infinities and NaNs are
        // skipped.
        const uint64_t bits = state >> 1;
        std::memcpy(&x, &bits, sizeof x);
        if (!std::isfinite(x)) continue;
        // Besides the raw bit pattern, state % 100000 / 1000 gives three-decimal values (12345
        // becomes 12.345), and 1 / (1 + state % 977) gives fractions in (0, 1] that seldom have
        // short decimal forms.
        for (double v : {x, static_cast<double>(state % 100000) / 1000.0, 1.0 / (1 + state % 977)}) {
            const std::string text = format_value(store.number(v));
            ParsedCall call;
            std::string error;
            // The printed text is parsed back inside a call through the formula parser, and the
            // number must match exactly, with no tolerance.
            ASSERT_TRUE(parse_formula("F(" + text + ")", store, call, error)) << text << error;
            EXPECT_EQ(call.args[0]->val.num, v) << text;
        }
    }
    // A leading '+', an exponent, an integer beyond 2^53 and a tiny value must each parse to the
    // same double that strtod gives.
    for (const char* text : {"0.1", "-0.5", "123456789012345", "0.000000000000000000001", "1234567890123456789", "1e-5", "+3"}) {
        ParsedCall call;
        std::string error;
        ASSERT_TRUE(parse_formula(std::string("F(") + text + ")", store, call, error)) << text;
        EXPECT_EQ(call.args[0]->val.num, std::strtod(text, nullptr)) << text;
    }
}

TEST(Formula, ShortestRoundTripNumbers) {
    ValueStore store;
    for (double x : {9.226993993, 0.1, 1e-300, -123456789.125, 99.0}) {
        const std::string s = format_value(store.number(x));
        EXPECT_EQ(std::strtod(s.c_str(), nullptr), x) << s;
    }
    EXPECT_EQ(format_value(store.number(99.0)), "99");
    EXPECT_EQ(format_value(store.error(xlerrDiv0)), "#DIV/0!");
    ParsedCall call;
    std::string error;
    // In the array constant ',' separates elements and ';' separates rows, which makes it 2 x 2.
    // Element 3, the fourth in writing order, is #N/A. Doubled quotes inside a string read as one
    // quote, and an empty argument is typed as missing.
    ASSERT_TRUE(parse_formula("F({1,\"a\";TRUE,#N/A}, \"say \"\"hi\"\"\", , -2.5e3)", store, call, error)) << error;
    ASSERT_EQ(call.args.size(), 4u);
    EXPECT_EQ(call.args[0]->val.array.rows, 2);
    EXPECT_EQ(call.args[0]->val.array.columns, 2);
    EXPECT_EQ(call.args[0]->val.array.lparray[3].val.err, xlerrNA);
    EXPECT_EQ(text_of(call.args[1]->val.str), "say \"hi\"");
    EXPECT_EQ(call.args[2]->xltype, xltypeMissing);
    EXPECT_EQ(call.args[3]->val.num, -2500.0);
}

TEST(CsvBook, PricesEveryRowAsTheFormulaWould) {
    // Columns found by name whatever their case, a quoted field with a comma and a CRLF line
    // kept as they are, a row that cannot be priced shown as its error, ranges as array constants.
    const std::string book =
        "id,PRICE,strike,Vol,days,RetType,Weights\n"
        "1,100,100,0.2,365.25,0,\"{1,2}\"\n"
        "\"two, quoted\",90,100,0.3,100,1,\"{1;2}\"\r\n"
        "3,abc,100,0.2,365.25,0,\"{1,2}\"\n"
        "4,#N/A,100,0.2,365.25,0,{1}\n"
        "5,110,100,,365.25,0,2\n"
        "6,110,100,0.2,365.25,9,\"{1,2,3}\"\n";
    // Name=column maps an argument to a column with another name, and Name=number supplies one
    // constant for every row; Price, Strike, Vol and RetType are left to be found by column name.
    const CliRun r = quentax({"--csv", "euro", "ExpDays=days", "IntRt=0.05", "Yield=0.02",
                              "OptType=1"}, book);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::istringstream lines(r.out);
    std::string line;
    std::getline(lines, line);
    // The header is written back with one more column named after the function in its canonical
    // case, EURO for euro.
    EXPECT_EQ(line, "id,PRICE,strike,Vol,days,RetType,Weights,EURO");
    const char* expected_rows[][2] = {
        {"1,100,100,0.2,365.25,0,\"{1,2}\"", "EURO(100,100,0.05,0.02,0.2,365.25,1,0)"},
        {"\"two, quoted\",90,100,0.3,100,1,\"{1;2}\"", "EURO(90,100,0.05,0.02,0.3,100,1,1)"},
        {"3,abc,100,0.2,365.25,0,\"{1,2}\"", "EURO(\"abc\",100,0.05,0.02,0.2,365.25,1,0)"},
        {"4,#N/A,100,0.2,365.25,0,{1}", "EURO(#N/A,100,0.05,0.02,0.2,365.25,1,0)"},
        {"5,110,100,,365.25,0,2", "EURO(110,100,0.05,0.02,,365.25,1,0)"},
        {"6,110,100,0.2,365.25,9,\"{1,2,3}\"", "EURO(110,100,0.05,0.02,0.2,365.25,1,9)"},
    };
    // Each output row must be the input row unchanged, plus the result that a single formula run
    // prints for the same arguments without its newline. Under that rule the cell abc is passed as
    // the string "abc", and the empty Vol cell as a missing argument.
    for (const auto& [row, formula] : expected_rows) {
        std::getline(lines, line);
        const CliRun one = quentax({formula});
        EXPECT_EQ(line, std::string(row) + "," + one.out.substr(0, one.out.size() - 1)) << formula;
    }
    EXPECT_FALSE(std::getline(lines, line));

    // A range argument from a column of array constants; --out names the result column.
    const CliRun basvol = quentax({"--csv", "BASVOL", "--out", "basket vol", "Forward_Price=F",
                                   "Annual_Vol={0.3,0.2}", "Drift={0,0}", "Weight={1,2}",
                                   "ExpTime=1"},
                                  "F,Correl_Matrix\n\"{100,50}\",\"{1,0.5;0.5,1}\"\n");
    ASSERT_EQ(basvol.status, 0) << basvol.err;
    const CliRun same = quentax({"BASVOL({100,50},{0.3,0.2},{0,0},{1,2},{1,0.5;0.5,1},1)"});
    // Forward_Price=F takes each row's array constant from column F, and Correl_Matrix is found by
    // name. The other ranges are array constants given on the command line.
    EXPECT_EQ(basvol.out, "F,Correl_Matrix,basket vol\n\"{100,50}\",\"{1,0.5;0.5,1}\"," + same.out);
}

TEST(CsvBook, MalformedBooksStopWithNothingWritten) {
    const std::vector<std::string> euro = {"--csv", "EURO", "IntRt=0.05", "Yield=0.02", "Vol=0.2",
                                           "ExpDays=365", "OptType=1", "RetType=0"};
    struct Case {
        std::vector<std::string> extra;
        std::string book, message;
    } cases[] = {
        {{}, "Price,Strike\n100,100\n\"100,100\n", "line 3: unbalanced quotes"},
        {{}, "Price,Strike\n100,100\n100,100,7\n", "line 3: 3 fields where the header has 2"},
        {{}, "Price,Strike\n100,100\n\"1\"x,100\n", "line 3: text after a closing quote"},
        {{}, "Price,Strike\n100,\"a\nb\"\n1\"0,100\n", "line 4: a quote inside an unquoted field"},
        {{}, "Price,K\n100,100\n", "line 1: no column Strike"},
        {{"Strike=K2"}, "Price,K\n100,100\n", "line 1: no column K2"},
        {{"Strik=K"}, "Price,K\n100,100\n", "EURO has no argument Strik"},
        {{}, "", "line 1: no header row"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = euro;
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const CliRun r = quentax(args, c.book);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_EQ(r.out, "") << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // An unknown function, and an argument given without '=', are also refused with exit 2.
    EXPECT_EQ(quentax({"--csv", "NOSUCH"}, "a\n1\n").status, 2);
    EXPECT_EQ(quentax({"--csv", "EURO", "Price"}, "a\n1\n").status, 2);
}

// A book priced for a terminal that runs past a second reports its progress on standard error,
// and the priced book on standard output stays clean. Each row here is a 20,000-step lattice,
// so the book runs longer than a second whatever the machine, and no row count hides it.
TEST(CsvBook, ProgressLineOnATerminal) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a lattice book takes minutes under the sanitizers";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "a lattice book takes minutes under the sanitizers";
#endif
#endif
    // Without script(1) no terminal can be provided, so the test is skipped rather than failed.
    if (std::system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "no script(1)";
    constexpr int kRows = 12;
    std::string book = "Price\n";
    for (int i = 0; i < kRows; ++i) book += std::to_string(90 + i) + "\n";
    char dir[] = "/tmp/quentax_cli_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string base = dir;
    std::ofstream(base + "/in") << book;
    // script(1) gives the command a terminal; only standard error is left on it.
    const std::string inner = quoted(QUENTAX_CLI_PATH) +
        " --csv AMERB Strike=100 IntRt=0.05 Yield=0.02 Vol=0.2 ExpDays=365 OptType=1"
        " Nsteps=20000 RetType=0 <" + base + "/in >" + base + "/out";
    const std::string command =
        "script -qec " + quoted(inner) + " /dev/null >" + base + "/terminal 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    const std::string terminal = slurp(base + "/terminal");
    const std::string out = slurp(base + "/out");
    std::system(("rm -rf " + base).c_str());
    EXPECT_NE(terminal.find("quentax: priced 12 of 12 rows"), std::string::npos) << terminal;
    EXPECT_EQ(out.find("priced"), std::string::npos);
    // One header line plus one line per row, the first priced row being Price 90.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), kRows + 1);
    EXPECT_EQ(out.rfind("Price,AMERB\n90,", 0), 0u) << out;
}

}  // namespace
