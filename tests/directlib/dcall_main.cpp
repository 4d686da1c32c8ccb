// quentax_dcall: calls the direct-call library's exports from text, one call per line, and prints
// "value status" for each; the Windows lane runs it natively and under Wine on the same lines.
//   quentax_dcall LIBRARY - < calls        one result line per call
//   quentax_dcall --refusals < calls       the refusal table of each call, one call per line
// A line's first word is the call; the rest of it (a worksheet twin, a mark) is passed over.
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "tests/directlib/direct_call.h"

namespace {

bool next_call(std::string& text) {
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        if (words >> text && text[0] != '#') return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::string text;
    std::string error;
    if (argc == 2 && std::string(argv[1]) == "--refusals") {
        while (next_call(text)) {
            DirectCall base;
            if (!parse_direct_call(text, base, error)) {
                std::cerr << error << "\n";
                return 1;
            }
            for (const RefusalRow& row : refusal_rows(base)) {
                std::cout << format_direct_call(row.call) << "\n";
            }
        }
        return 0;
    }
    if (argc != 3 || std::string(argv[2]) != "-") {
        std::cerr << "usage: quentax_dcall LIBRARY - < calls | quentax_dcall --refusals < calls\n";
        return 2;
    }
    DirectLibrary library;
    if (!library.open(argv[1], error)) {
        std::cerr << error << "\n";
        return 1;
    }
    while (next_call(text)) {
        DirectCall call;
        if (!parse_direct_call(text, call, error)) {
            std::cout << "error: " << error << "\n";
            continue;
        }
        std::cout << format_outcome(invoke_direct_call(library, call)) << "\n";
    }
    return 0;
}
