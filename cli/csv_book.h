// Pricing a book held in CSV: one worksheet call per row, arguments taken from the columns.
#pragma once

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "emulated_host/emulated_host.h"

struct CsvBook {
    std::string function;
    // ARG=COLUMN or ARG=NUMBER (an array constant also stands for itself; an empty value is a
    // missing argument for every row).
    std::vector<std::pair<std::string, std::string>> mappings;
    std::string out_name;  // the result column; the function's name when empty
};

// Reads the whole book from in, checks it, then writes it to out with the result column
// appended, row order and input columns kept. A row that cannot be priced gets the error
// literal. Malformed CSV, a missing column or a bad mapping writes nothing to out, tells err
// (with the line number) and returns 2; otherwise 0. progress: report on err while running.
int price_csv_book(EmulatedHost& host, const CsvBook& book, std::istream& in, std::ostream& out,
                   std::ostream& err, bool progress);
