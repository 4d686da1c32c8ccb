// Every registered worksheet function and every direct-call export is described, through the
// add-in's own export, and each description agrees with what the function is: its registered
// arguments in order, every code its RetType accepts, and an example that prices.
#include "addin/description.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "addin/registration_table.h"
#include "cli/description.h"
#include "cli/formula.h"
#include "directlib/export_table.h"
#include "tests/addin/addin_fixture.h"

namespace {

// Functions and exports not described yet. Empty this list as they are described; the test fails
// when one of them gains a description while still listed, or when anything else lacks one.
const std::set<std::string> kNotYetDescribed = {};

// The 25 exports of the direct-call library.
const std::vector<std::string> kExports = {
    "dAMER",    "dAMERB",  "dIMPVOLAB", "dEIMPVOL", "dASN",   "dASV",     "dASTRIP",
    "dCRUDEAPO", "dBASVOL", "dBOST",     "dBRRR",    "dCOD",   "dCODPREM", "dCOMBOPT",
    "dCMPDV",   "dOSTRIP", "dEURO",     "dDIGITAL", "dLKBK",  "dRBOW",    "dSPRDOPT",
    "dSWAPTION1", "dXCAP", "dXCOL",     "dYSTRIP"};

// Splits registered argument text at commas and trims spaces from each name, so "Price, Strike,
// IntRt,Yield" gives Price, Strike, IntRt, Yield in order. A piece of only spaces becomes an empty
// name. Empty text gives no names, because getline yields nothing for it.
std::vector<std::string> names_in(const std::string& argument_text) {
    std::vector<std::string> names;
    std::stringstream in(argument_text);
    std::string name;
    while (std::getline(in, name, ',')) {
        const std::size_t b = name.find_first_not_of(' ');
        const std::size_t e = name.find_last_not_of(' ');
        names.push_back(b == std::string::npos ? "" : name.substr(b, e - b + 1));
    }
    return names;
}

// Codes beyond this many are taken as named by an open range "n+".
constexpr long kCodesChecked = 1000;

// The codes a code table names: single values, ranges "a..b" and open ranges "a+" ("other"
// names none).
std::set<int> codes_named(const Description::CodeTable& table) {
    // Each code is read from its leading integer: "0" gives {0}, "1..3" reads 1 and then 3 after
    // the dots, and "4+" runs from 4 up to kCodesChecked. The whole range is inserted inclusively.
    std::set<int> codes;
    for (const Description::Code& c : table.codes) {
        const std::size_t dots = c.code.find("..");
        char* end = nullptr;
        const long first = std::strtol(c.code.c_str(), &end, 10);
        // No leading digits, as in "other": the entry names no code.
        if (end == c.code.c_str()) continue;
        long last = dots == std::string::npos ? first : std::strtol(c.code.c_str() + dots + 2, nullptr, 10);
        // An open range stops at kCodesChecked, so "4+" names 4..1000, which is the highest value
        // the RetType test asks for.
        if (*end == '+') last = kCodesChecked;
        for (long k = first; k <= last; ++k) codes.insert(static_cast<int>(k));
    }
    return codes;
}

// Every test starts from the loaded add-in that AddinTest provides, plus the descriptions read
// back through it. If loading fails, the assert in SetUp stops the test before any test body runs.
class Descriptions : public AddinTest {
protected:
    void SetUp() override {
        AddinTest::SetUp();
        std::string error;
        ASSERT_TRUE(load_descriptions(host, all, error)) << error;
    }

    // What a cell shows for formula: a number, or an error literal.
    Shown evaluate(const std::string& formula) {
        // The negative codes -3 (formula would not parse) and -4 (name not registered, or wrong
        // argument count) report failures that happen before any call is made.
        ParsedCall parsed;
        std::string error;
        // Values from the previous formula are dropped, so the parsed arguments point only into
        // this parse.
        values.clear();
        if (!parse_formula(formula, values, parsed, error)) return {true, 0, -3};
        const Registration* f = host.find_function(parsed.name);
        if (f == nullptr || static_cast<int>(parsed.args.size()) != f->arity()) return {true, 0, -4};
        return shown(call(parsed.name, parsed.args));
    }

    // Looks up the declaration row of a worksheet function by name. Rows without a function
    // pointer are passed over. Returns null when no built function has that name.
    const WorksheetFunction* declaration(const std::string& name) {
        for (const RegistrationRow& row : registration_table) {
            if (row.function != nullptr && name == row.function->name) return row.function;
        }
        return nullptr;
    }

    std::vector<Description> all;
};

// Only macro type "1" registrations (worksheet functions) are covered here; commands register as
// "2". Every function must at least have an entry, described or not. An export may have no entry
// at all and then counts as missing.
TEST_F(Descriptions, EveryRegisteredFunctionAndExportIsDescribedOrAKnownGap) {
    std::set<std::string> missing;
    for (const Registration& r : host.registrations()) {
        if (r.macro_type != "1") continue;
        const Description* d = find_description(all, r.function_text);
        ASSERT_NE(d, nullptr) << r.function_text << " has no entry";
        if (!d->described) missing.insert(r.function_text);
    }
    for (const std::string& name : kExports) {
        const Description* d = find_description(all, name);
        if (d == nullptr || !d->described) missing.insert(name);
    }
    // Equality checks both directions: a new undescribed function fails, and so does a described
    // one that is still listed.
    EXPECT_EQ(missing, kNotYetDescribed) << "describe the new functions, and take the described "
                                            "ones off the list of gaps";

    // The table the add-in exposes: one entry a registered function, then one an export, and
    // nothing on either side of it.
    using Describe = const QxDescription*(QX_CALL*)(int);
    // The add-in's describe export is indexed from 0. One step outside either end of the table
    // must give null.
    const auto describe = reinterpret_cast<Describe>(host.addin_symbol("QUENTAX_Describe"));
    ASSERT_NE(describe, nullptr);
    EXPECT_EQ(describe(-1), nullptr);
    EXPECT_EQ(describe(static_cast<int>(all.size())), nullptr);
    int functions = 0;
    for (const Registration& r : host.registrations()) functions += r.macro_type == "1";
    // Example: 40 registered functions would need 65 entries, because the 25 exports follow them.
    EXPECT_EQ(all.size(), static_cast<std::size_t>(functions) + kExports.size());
}

// Argument names must match the registration text exactly and in the same order. Each meaning is
// non-empty and at most 255 characters. Each described function also states at least one refusal.
TEST_F(Descriptions, ArgumentsFollowTheRegistrationWithinAWizardLine) {
    for (const Description& d : all) {
        if (!d.described || d.is_export()) continue;
        const Registration* r = host.find_function(d.name);
        ASSERT_NE(r, nullptr) << d.name;
        std::vector<std::string> described;
        for (const Description::Argument& a : d.arguments) {
            described.push_back(a.name);
            // The 255 limit keeps a meaning within a single wizard line, as the test name says.
            EXPECT_FALSE(a.meaning.empty()) << d.name << " " << a.name;
            EXPECT_LE(a.meaning.size(), 255u) << d.name << " " << a.name;
        }
        EXPECT_EQ(described, names_in(r->argument_text)) << d.name;
        EXPECT_FALSE(d.refusals.empty()) << d.name;
    }
}

// A negative ret.index means the function has no RetType argument. Otherwise the argument at that
// index needs a code table that names each accepted code. Example: for range 0..8, the entries
// "0", "1..3" and "4+" together cover it.
TEST_F(Descriptions, EveryAcceptedRetTypeHasItsLine) {
    for (const Description& d : all) {
        if (!d.described || d.is_export()) continue;
        const WorksheetFunction* f = declaration(d.name);
        ASSERT_NE(f, nullptr) << d.name;
        if (f->ret.index < 0) continue;
        const std::string argument = d.arguments.at(static_cast<std::size_t>(f->ret.index)).name;
        const auto table = std::find_if(d.code_tables.begin(), d.code_tables.end(),
                                        [&](const auto& t) { return t.argument == argument; });
        ASSERT_NE(table, d.code_tables.end()) << d.name << " has no table of " << argument;
        const std::set<int> named = codes_named(*table);
        // Open-ended ranges are checked only up to kCodesChecked, so a max near INT_MAX does not
        // loop billions of times.
        for (int k = f->ret.min; k <= std::min<long>(f->ret.max, kCodesChecked); ++k) {
            EXPECT_TRUE(named.count(k)) << d.name << " " << argument << " " << k;
        }
    }
}

// The refusal every description with a RetType states: one past the accepted range is #NUM!.
TEST_F(Descriptions, ARetTypePastItsRangeIsRefusedAsDescribed) {
    for (const Description& d : all) {
        // Entries that share another function's text are skipped, because their refusals and
        // example belong to the owner.
        if (!d.described || d.is_export() || !d.shares_text_of.empty()) continue;
        const WorksheetFunction* f = declaration(d.name);
        ASSERT_NE(f, nullptr) << d.name;
        // When max is at or above kCodesChecked, max+1 could not be written as a finite stated
        // range.
        if (f->ret.index < 0 || f->ret.max >= kCodesChecked) continue;
        const std::string argument = d.arguments.at(static_cast<std::size_t>(f->ret.index)).name;
        // Example: a RetType argument accepting 0..8 must list exactly "#NUM! for a RetType
        // outside 0..8".
        const std::string stated = "#NUM! for a " + argument + " outside " +
                                   std::to_string(f->ret.min) + ".." + std::to_string(f->ret.max);
        EXPECT_NE(std::find(d.refusals.begin(), d.refusals.end(), stated), d.refusals.end())
            << d.name << " does not state: " << stated;
        ParsedCall parsed;
        std::string error;
        values.clear();
        ASSERT_TRUE(parse_formula(d.example, values, parsed, error)) << d.example << ": " << error;
        // Only the RetType argument of the example is replaced, with max+1 (9 for 0..8). The call
        // must then show #NUM!.
        parsed.args.at(static_cast<std::size_t>(f->ret.index)) = values.number(f->ret.max + 1);
        const Shown s = shown(call(parsed.name, parsed.args));
        EXPECT_TRUE(s.is_error && s.error == xlerrNum) << d.name;
    }
}

// A code described as returning a marker (or 0 for no output) returns it: the example called with
// that code ("other" tried as 99).
TEST_F(Descriptions, DocumentedMarkersAreWhatTheCodesReturn) {
    // Counts the codes actually exercised, so a description format that no longer matches "marker
    // " cannot pass vacuously.
    int checked = 0;
    for (const Description& d : all) {
        if (!d.described || d.is_export() || !d.shares_text_of.empty()) continue;
        for (const Description::CodeTable& t : d.code_tables) {
            const auto at = std::find_if(d.arguments.begin(), d.arguments.end(),
                                         [&](const auto& a) { return a.name == t.argument; });
            ASSERT_NE(at, d.arguments.end());
            for (const Description::Code& c : t.codes) {
                std::size_t mark = c.meaning.find("marker ");
                const std::size_t length = mark == std::string::npos ? 0 : std::strlen("marker ");
                if (mark == std::string::npos) mark = c.meaning.find("no output: returns ");
                if (mark == std::string::npos) continue;
                const double expected = std::strtod(
                    c.meaning.c_str() + mark + (length ? length : std::strlen("no output: returns ")),
                    nullptr);
                char* end = nullptr;
                // strtod reads the leading number. "4..6" stops after "4." and "4+" stops at "+",
                // so *end is not '\0' for a range or open range.
                double code = std::strtod(c.code.c_str(), &end);
                if (c.code == "other") {
                    code = 99;
                } else if (*end != '\0') {
                    code = std::strtod(c.code.c_str(), nullptr);  // a range: its first code
                }
                ParsedCall parsed;
                std::string error;
                values.clear();
                ASSERT_TRUE(parse_formula(d.example, values, parsed, error)) << error;
                // The argument whose table holds the code is found by position, and the example's
                // value there is swapped for the code.
                parsed.args.at(static_cast<std::size_t>(at - d.arguments.begin())) = values.number(code);
                const Shown s = shown(call(parsed.name, parsed.args));
                EXPECT_FALSE(s.is_error) << d.name << " " << t.argument << " " << c.code;
                EXPECT_EQ(s.number, expected) << d.name << " " << t.argument << " " << c.code;
                ++checked;
            }
        }
    }
    // At least five marked codes must have been tried across all descriptions.
    EXPECT_GE(checked, 5);
}

TEST_F(Descriptions, ExamplesPriceThroughTheAddin) {
    for (const Description& d : all) {
        if (!d.described) continue;
        // An export cannot be called as a formula. Its example must begin with its own name, its
        // last argument must be the status pointer, and its same_as worksheet formula must
        // evaluate without error.
        if (d.is_export()) {
            EXPECT_EQ(d.example.rfind(d.name + "(", 0), 0u) << d.example;
            ASSERT_FALSE(d.arguments.empty()) << d.name;
            EXPECT_EQ(d.arguments.back().name, "status") << d.name;
            const Shown s = evaluate(d.same_as);
            EXPECT_FALSE(s.is_error) << d.name << ": " << d.same_as << " gives " << s.error;
            continue;
        }
        // A function that shares text is priced through the example of the function it shares
        // with.
        const std::string owner = d.shares_text_of.empty() ? d.name : d.shares_text_of;
        EXPECT_EQ(d.example.rfind(owner + "(", 0), 0u) << d.name << ": " << d.example;
        const Shown s = evaluate(d.example);
        EXPECT_FALSE(s.is_error) << d.name << ": " << d.example << " gives " << s.error;
    }
}

// A described export lists the parameters of its declaration in the direct-call library, in
// order and with their C types, then the status pointer.
TEST_F(Descriptions, ExportsFollowTheirDeclarations) {
    // Every name in the direct-call library's table must be one of kExports. A described export
    // lists that table's parameters in order, plus one trailing status argument.
    std::set<std::string> declared;
    for (const ExportInfo& e : export_table()) {
        declared.insert(e.name);
        EXPECT_NE(std::find(kExports.begin(), kExports.end(), e.name), kExports.end()) << e.name;
        const Description* d = find_description(all, e.name);
        if (d == nullptr || !d->described) continue;  // reported by the test of gaps
        ASSERT_EQ(d->arguments.size(), e.params.size() + 1) << e.name;
        for (std::size_t i = 0; i < e.params.size(); ++i) {
            // Indexed by the parameter type's enum value: 0 double, 1 int, 2 const double*, 3
            // const int*. Each meaning must begin with its type's text.
            static const char* const kTypes[] = {"(double) ", "(int) ", "(const double*) ",
                                                 "(const int*) "};
            const Description::Argument& a = d->arguments[i];
            EXPECT_EQ(a.name, e.params[i].name) << e.name;
            EXPECT_LE(a.meaning.size(), 255u) << e.name << " " << a.name;
            EXPECT_EQ(a.meaning.rfind(kTypes[static_cast<int>(e.params[i].type)], 0), 0u)
                << e.name << " " << a.name << ": " << a.meaning;
        }
    }
    // An empty export table would make the loop above prove nothing.
    EXPECT_FALSE(declared.empty());
}

// An indented line continues the previous entry and joins it with one space. "Price" and "RetType"
// are arguments, and the two "RetType n" lines form one code table naming 0..3.
TEST(DescriptionText, ParsesEntriesCodesAndContinuations) {
    Description d;
    std::string error;
    ASSERT_TRUE(parse_description(R"(
purpose | a value
  continued
Price | price
RetType | output
RetType 0 | value
RetType 1..3 | sensitivities
refuses | #NUM! when
note | a note
example | F(1,0)
)", d, error)) << error;
    EXPECT_EQ(d.purpose, "a value continued");
    ASSERT_EQ(d.arguments.size(), 2u);
    ASSERT_EQ(d.code_tables.size(), 1u);
    EXPECT_EQ(codes_named(d.code_tables[0]), (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(d.refusals.size(), 1u);
    EXPECT_EQ(d.example, "F(1,0)");

    // A code line for an argument that is not declared fails to parse, and so does text without a
    // purpose.
    Description unknown_argument, no_purpose;
    EXPECT_FALSE(parse_description("purpose | x\nVol 1 | a code of no argument\nexample | F()",
                                   unknown_argument, error));
    EXPECT_FALSE(parse_description("Price | no purpose\nexample | F()", no_purpose, error));
}

}  // namespace
