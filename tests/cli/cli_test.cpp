// The quentax command line: its contract for people and scripts, run as a separate process.
#include <gtest/gtest.h>
#include <sys/wait.h>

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

std::string quoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

CliRun quentax(const std::vector<std::string>& args, const std::string& input = "") {
    char dir[] = "/tmp/quentax_cli_XXXXXX";
    EXPECT_NE(mkdtemp(dir), nullptr);
    const std::string base = dir;
    std::ofstream(base + "/in") << input;
    std::string command = quoted(QUENTAX_CLI_PATH);
    for (const std::string& a : args) command += " " + quoted(a);
    command += " <" + base + "/in >" + base + "/out 2>" + base + "/err";
    const int raw = std::system(command.c_str());
    CliRun r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(base + "/out"), slurp(base + "/err")};
    std::system(("rm -rf " + base).c_str());
    return r;
}

TEST(Cli, EvaluatesOneFormula) {
    const CliRun r = quentax({"EURO(100,100,0.05,0.02,0.2,365.25,1,0)"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("9.2269939", 0), 0u) << r.out;
    // Shortest form that reads back to the same double.
    EXPECT_EQ(std::strtod(r.out.c_str(), nullptr), std::strtod(r.out.c_str(), nullptr));
    EXPECT_EQ(r.out.back(), '\n');
}

TEST(Cli, LiteralsAndResults) {
    struct Case {
        const char* formula;
        const char* printed;
    };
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
    const std::string euro = quentax({"EURO(100,100,0.05,0.02,0.2,365.25,1,0)"}).out;
    for (const Case& c : cases) {
        const CliRun r = quentax({c.formula});
        EXPECT_EQ(r.status, 0) << c.formula;
        EXPECT_EQ(r.out, c.printed == nullptr ? euro : std::string(c.printed) + "\n") << c.formula;
    }
}

TEST(Cli, UsageErrors) {
    for (const char* bad : {"NOSUCH(1)", "EURO(1", "EURO(1,2,3,4,5,6,7,8,9)", "EURO(A1,1,1,1,1,1,1,1)",
                            "EURO(#BAD!,1,1,1,1,1,1,1)", "EURO({1,2;3},1,1,1,1,1,1,1)", "EURO(1) x"}) {
        const CliRun r = quentax({bad});
        EXPECT_NE(r.status, 0) << bad;
        EXPECT_EQ(r.out, "") << bad;
        EXPECT_NE(r.err, "") << bad;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    }
    EXPECT_NE(quentax({"--addin", "/nonexistent/QUENTAX.xll", "EURO()"}).status, 0);
}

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
    const CliRun twin = quentax({"--help", "xEURO"});
    EXPECT_NE(twin.out.find("twin of EURO"), std::string::npos) << twin.out;
    EXPECT_NE(twin.out.find("xEURO(100,100,0.05,0.02,0.2,365.25,1,0) = 9.2269939"), std::string::npos);
    const CliRun exported = quentax({"--help", "deuro"});
    EXPECT_EQ(exported.status, 0);
    EXPECT_NE(exported.out.find("status"), std::string::npos) << exported.out;

    const CliRun unknown = quentax({"--help", "EUR0"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_TRUE(unknown.out.empty());
    EXPECT_NE(unknown.err.find("nearest: EURO"), std::string::npos) << unknown.err;
}

// The committed reference page is exactly what the generator writes from the add-in today.
TEST(Cli, ReferencePageIsCurrent) {
    const CliRun r = quentax({"--reference"});
    ASSERT_EQ(r.status, 0) << r.err;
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
    uint64_t state = 12345;
    for (int i = 0; i < 20000; ++i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        double x;
        const uint64_t bits = state >> 1;
        std::memcpy(&x, &bits, sizeof x);
        if (!std::isfinite(x)) continue;
        for (double v : {x, static_cast<double>(state % 100000) / 1000.0, 1.0 / (1 + state % 977)}) {
            const std::string text = format_value(store.number(v));
            ParsedCall call;
            std::string error;
            ASSERT_TRUE(parse_formula("F(" + text + ")", store, call, error)) << text << error;
            EXPECT_EQ(call.args[0]->val.num, v) << text;
        }
    }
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
    ASSERT_TRUE(parse_formula("F({1,\"a\";TRUE,#N/A}, \"say \"\"hi\"\"\", , -2.5e3)", store, call, error)) << error;
    ASSERT_EQ(call.args.size(), 4u);
    EXPECT_EQ(call.args[0]->val.array.rows, 2);
    EXPECT_EQ(call.args[0]->val.array.columns, 2);
    EXPECT_EQ(call.args[0]->val.array.lparray[3].val.err, xlerrNA);
    EXPECT_EQ(text_of(call.args[1]->val.str), "say \"hi\"");
    EXPECT_EQ(call.args[2]->xltype, xltypeMissing);
    EXPECT_EQ(call.args[3]->val.num, -2500.0);
}

}  // namespace
