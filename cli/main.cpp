// quentax: evaluates worksheet calls of the QUENTAX add-in from the command line, loading the
// add-in through the emulated spreadsheet host exactly as the spreadsheet loads it.
#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "cli/csv_book.h"
#include "cli/description.h"
#include "cli/formula.h"
#include "emulated_host/emulated_host.h"

namespace {

constexpr const char* kUsage =
    "usage: quentax [--addin PATH] FORMULA\n"
    "       quentax [--addin PATH] [-]          formulas from standard input, one per line\n"
    "       quentax [--addin PATH] --list       the worksheet functions and their arguments\n"
    "       quentax [--addin PATH] --csv FUNCTION [--out NAME] [ARG=COLUMN | ARG=VALUE ...]\n"
    "               < book.csv > priced.csv     prices every row of a CSV book\n"
    "       quentax [--addin PATH] --help NAME  what a function or direct-call export does:\n"
    "                                           arguments and units, codes, refusals, example\n"
    "       quentax [--addin PATH] --reference  the reference of every function (Markdown)\n"
    "\n"
    "Evaluates a worksheet call such as 'EURO(100,100,0.05,0.02,0.2,365.25,1,0)' (a leading\n"
    "'=' is accepted) and prints the result: a number in the shortest form that reads back\n"
    "to the same double, or an error literal such as #VALUE!. Arguments are spreadsheet\n"
    "literals: numbers, array constants ({1,2,3} a row, {1;2;3} a column, {1,2;3,4} a block),\n"
    "strings in double quotes, TRUE and FALSE, error literals (#N/A, #VALUE!, #DIV/0!, #NUM!,\n"
    "#REF!, #NAME?, #NULL!) and empty arguments for missing ones. Function names ignore case.\n"
    "\n"
    "From standard input, blank lines and lines starting with # are skipped and every other\n"
    "line prints one result; a line that cannot be evaluated prints '#ERROR: ' and why, and\n"
    "the exit status is then 1. Otherwise the exit status is 0 for every evaluated result,\n"
    "error values included, and 2 for a usage error, an unknown function or a formula that\n"
    "does not parse.\n"
    "\n"
    "With --csv, the first line of standard input names the columns. Each argument of FUNCTION\n"
    "comes from the column of its name (case ignored) unless ARG=COLUMN names another, or\n"
    "ARG=VALUE gives a number or array constant for every row (ARG= leaves it empty). Fields\n"
    "are literals as above; an empty field is a missing argument. Every input line is written\n"
    "back, in order, with the result appended in a column named after FUNCTION (or --out NAME);\n"
    "a row that cannot be priced gets its error literal. Malformed CSV or a missing column stops\n"
    "the run with status 2, the line and the reason on standard error, and no output.\n"
    "\n"
    "The add-in is QUENTAX.xll beside this program unless --addin names another file.\n";

// Passed to price_csv_book, which is told whether standard error is a terminal.
bool stderr_is_terminal() {
#if defined(_WIN32)
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(STDERR_FILENO) != 0;
#endif
}

std::string own_path() {
    char self[4096];
#if defined(_WIN32)
    const DWORD n = GetModuleFileNameA(nullptr, self, sizeof self);
    // A result that fills the buffer may be truncated, so it counts as unknown.
    if (n == 0 || n >= sizeof self) return {};
#else
    // readlink writes no terminator; one byte is kept free and the length is taken from n.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return {};
#endif
    return std::string(self, static_cast<std::size_t>(n));
}

std::string default_addin_path() {
    const std::string path = own_path();
    const std::size_t slash = path.find_last_of("/\\");
    // The separator is kept in the prefix. When the program's path is unknown, the bare file name
    // is returned, which resolves against the working directory.
    return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "QUENTAX.xll";
}

// Evaluates one formula into its printed result; false with a message when it cannot.
bool evaluate(EmulatedHost& host, ValueStore& store, const std::string& formula, std::string& out) {
    // Clearing the store frees the previous line's values, so results from an earlier call must
    // not be used after this.
    store.clear();
    host.clear_call_log();  // the host's record of requests would otherwise grow with every line
    // parse_formula clears its argument list, so reuse carries no stale arguments.
    static ParsedCall call;  // reused, so that a batch does not reallocate its argument list
    if (!parse_formula(formula, store, call, out)) return false;
    // A batch mostly repeats one function: remember the last one found.
    static std::string last_name;
    static const Registration* last_function = nullptr;
    // The cache compares names exactly, so a change in case only costs one more lookup. A null
    // result is never reused, because a null last_function forces a fresh lookup.
    if (last_function == nullptr || call.name != last_name) {
        last_function = host.find_function(call.name);
        last_name = call.name;
    }
    const Registration* function = last_function;
    if (function == nullptr) {
        out = "unknown function " + call.name;
        return false;
    }
    // Extra arguments are refused before the host is called.
    if (static_cast<int>(call.args.size()) > function->arity()) {
        out = "too many arguments for " + function->function_text + " (it takes " +
              std::to_string(function->arity()) + ")";
        return false;
    }
    // Like the spreadsheet, arguments left off the end arrive as missing.
    while (static_cast<int>(call.args.size()) < function->arity()) call.args.push_back(store.missing());
    // Padded example: a function of arity 8 given 6 arguments receives two missing values at the
    // end.
    out = format_value(host.call(*function, call.args));
    return true;
}

int run_batch(EmulatedHost& host) {
    // Batch input can be long: stream without stdio synchronisation.
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);
    int status = 0;
    std::string line, result;
    ValueStore store;
    while (std::getline(std::cin, line)) {
        // Removes the carriage return left by CRLF input, so Windows files parse the same way.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t first = line.find_first_not_of(" \t");
        // Leading spaces and tabs are ignored before testing for a blank line or a '#' comment.
        if (first == std::string::npos || line[first] == '#') continue;
        if (!evaluate(host, store, line, result)) {
            result = "#ERROR: " + result;
            // Status stays 1 once any line fails, but later lines are still evaluated and printed.
            status = 1;
        }
        std::cout << result << '\n';
    }
    return status;
}

void list_functions(const EmulatedHost& host) {
    for (const Registration& r : host.registrations()) {
        // Only registrations whose macro type text is "1" are listed; every other registration is
        // skipped.
        if (r.macro_type != "1") continue;
        std::cout << r.function_text << '(' << r.argument_text << ")  " << r.function_help << '\n';
    }
}

// Prints the entry of one function, or names the nearest ones (status 2).
int print_help(EmulatedHost& host, const std::string& name) {
    std::vector<Description> all;
    std::string error;
    if (!load_descriptions(host, all, error)) {
        std::cerr << "quentax: " << error << '\n';
        return 2;
    }
    const Description* d = find_description(all, name);
    if (d == nullptr) {
        std::string names;
        // Joins up to three suggestions with commas; nearest_names orders them nearest first.
        for (const std::string& n : nearest_names(all, name)) names += (names.empty() ? "" : ", ") + n;
        std::cerr << "quentax: no function or export named " << name << "; nearest: " << names
                  << '\n';
        return 2;
    }
    ValueStore store;
    // Example formulas are run through evaluate with this store; a formula that fails shows its
    // reason as "#ERROR: " text in the page instead of failing the whole help entry.
    std::cout << render_help(*d, host, [&](const std::string& formula) {
        std::string result;
        return evaluate(host, store, formula, result) ? result : "#ERROR: " + result;
    });
    return 0;
}

int print_reference(EmulatedHost& host) {
    std::vector<Description> all;
    std::string error;
    if (!load_descriptions(host, all, error)) {
        std::cerr << "quentax: " << error << '\n';
        return 2;
    }
    ValueStore store;
    std::cout << render_reference(all, host, [&](const std::string& formula) {
        std::string result;
        return evaluate(host, store, formula, result) ? result : "#ERROR: " + result;
    });
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string addin = default_addin_path();
    std::vector<std::string> positional;
    bool list = false;
    bool csv = false;
    CsvBook book;
    bool reference = false;
    bool help = false;
    std::string help_name;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            help = true;
            // The next argument becomes the name unless it starts with '-', so "--help --list"
            // still prints the usage text.
            if (i + 1 < argc && argv[i + 1][0] != '-') help_name = argv[++i];
        } else if (arg == "--reference") {
            reference = true;
        } else if (arg == "--list") {
            list = true;
        } else if (arg == "--csv" || arg == "--out") {
            if (i + 1 >= argc) {
                std::cerr << "quentax: " << arg << " needs " << (arg == "--csv" ? "a function" : "a name") << '\n';
                return 2;
            }
            // --out shares this branch but never turns on CSV mode; without --csv it is refused
            // below.
            csv = csv || arg == "--csv";
            (arg == "--csv" ? book.function : book.out_name) = argv[++i];
        } else if (arg == "--addin") {
            if (i + 1 >= argc) {
                std::cerr << "quentax: --addin needs a path\n";
                return 2;
            }
            addin = argv[++i];
        } else {
            positional.push_back(arg);
        }
    }
    if (csv) {
        for (const std::string& p : positional) {
            const std::size_t equals = p.find('=');
            // "=X" is refused, because it names no argument; "ARG=" is kept with an empty value.
            if (equals == std::string::npos || equals == 0) {
                std::cerr << "quentax: expected ARG=COLUMN or ARG=VALUE, not " << p << '\n';
                return 2;
            }
            book.mappings.emplace_back(p.substr(0, equals), p.substr(equals + 1));
        }
        // In CSV mode every positional argument is a mapping, so none is left to count as a
        // formula.
        positional.clear();
    } else if (!book.out_name.empty()) {
        std::cerr << "quentax: --out goes with --csv; see --help\n";
        return 2;
    }
    // Usage is printed before the add-in is loaded, so it works even when the add-in is absent.
    if (help && help_name.empty()) {
        std::cout << kUsage;
        return 0;
    }
    if (positional.size() > 1) {
        std::cerr << "quentax: one formula at a time (quote it); see --help\n";
        return 2;
    }
    EmulatedHost host;
    std::string error;
    // Every mode below needs the add-in, including --help NAME and --reference.
    if (!host.load_addin(addin, error)) {
        std::cerr << "quentax: cannot load the add-in: " << error << '\n';
        return 2;
    }
    if (list) {
        list_functions(host);
        return 0;
    }
    // When several modes are given, the order of these checks decides: list, then CSV, then help,
    // then reference, then a formula.
    if (csv) {
        std::ios::sync_with_stdio(false);
        return price_csv_book(host, book, std::cin, std::cout, std::cerr, stderr_is_terminal());
    }
    if (help) return print_help(host, help_name);
    if (reference) return print_reference(host);
    // No formula, or "-", reads formulas from standard input.
    if (positional.empty() || positional[0] == "-") return run_batch(host);
    std::string result;
    ValueStore store;
    // A single formula that fails exits with 2 and writes its reason to standard error, unlike a
    // failing line in batch mode, which prints "#ERROR: " on standard output and sets status 1.
    if (!evaluate(host, store, positional[0], result)) {
        std::cerr << "quentax: " << result << '\n';
        return 2;
    }
    std::cout << result << '\n';
    return 0;
}
