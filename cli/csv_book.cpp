#include "cli/csv_book.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <iostream>
#include <iterator>
#include <sstream>

#include "cli/formula.h"

namespace {

// One record of the input: its fields (quotes taken off) and where its text lies, its line
// ending excluded.
struct Record {
    std::vector<std::string> fields;
    std::size_t begin = 0, end = 0;
    int line = 0;  // the line it starts on, from 1
};

// Reads CSV records (comma-separated, fields optionally in double quotes with "" for a quote
// and line breaks allowed inside) from a buffer. Blank lines are skipped.
class CsvReader {
public:
    explicit CsvReader(const std::string& text) : text_(text) {}

    // False at the end of the input, or with error set for malformed input.
    bool next(Record& record, std::string& error) {
        while (pos_ < text_.size() && (text_[pos_] == '\n' || text_[pos_] == '\r')) {
            if (text_[pos_] == '\n') ++line_;
            ++pos_;
        }
        if (pos_ >= text_.size()) return false;
        record.fields.clear();
        record.begin = pos_;
        record.line = line_;
        std::string field;
        for (;;) {
            if (!read_field(field, error)) return false;
            record.fields.push_back(field);
            if (pos_ < text_.size() && text_[pos_] == ',') {
                ++pos_;
                continue;
            }
            record.end = pos_;
            if (record.end > record.begin && text_[record.end - 1] == '\r') --record.end;
            if (pos_ < text_.size()) {
                ++pos_;  // the newline
                ++line_;
            }
            return true;
        }
    }

private:
    bool read_field(std::string& field, std::string& error) {
        field.clear();
        if (pos_ < text_.size() && text_[pos_] == '"') {
            const int start_line = line_;
            for (++pos_;; ++pos_) {
                if (pos_ >= text_.size()) {
                    error = "line " + std::to_string(start_line) + ": unbalanced quotes";
                    return false;
                }
                const char c = text_[pos_];
                if (c == '\n') ++line_;
                if (c != '"') {
                    field += c;
                } else if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
                    field += '"';
                    ++pos_;
                } else {
                    ++pos_;
                    break;
                }
            }
            if (pos_ < text_.size() && text_[pos_] == '\r' &&
                (pos_ + 1 == text_.size() || text_[pos_ + 1] == '\n')) {
                ++pos_;
            }
            if (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != '\n') {
                error = "line " + std::to_string(line_) + ": text after a closing quote";
                return false;
            }
            return true;
        }
        while (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != '\n') {
            if (text_[pos_] == '"') {
                error = "line " + std::to_string(line_) + ": a quote inside an unquoted field";
                return false;
            }
            field += text_[pos_++];
        }
        const bool line_end = pos_ >= text_.size() || text_[pos_] == '\n';
        if (line_end && !field.empty() && field.back() == '\r') field.pop_back();  // CRLF
        return true;
    }

    const std::string& text_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string trimmed(const std::string& s) {
    const std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

std::vector<std::string> argument_names(const std::string& text) {
    std::vector<std::string> names;
    std::stringstream s(text);
    for (std::string name; std::getline(s, name, ',');) names.push_back(trimmed(name));
    return names;
}

// A field quoted for CSV when it needs it.
std::string csv_field(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string q = "\"";
    for (char c : text) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

// Where each argument comes from: a column of the book, or a literal for every row.
struct Source {
    int column = -1;
    std::string literal;  // when column < 0; empty: a missing argument
};

// The value of one field: empty is a missing argument, a literal is itself (numbers, array
// constants, error literals, TRUE/FALSE, quoted strings), anything else is text.
XLOPER* field_value(const std::string& field, ValueStore& store) {
    const std::string text = trimmed(field);
    if (text.empty()) return store.missing();
    XLOPER* value = nullptr;
    std::string unused;
    if (parse_literal(text, store, value, unused)) return value;
    return store.string(text);
}

bool is_constant(const std::string& text) {
    if (text.empty() || text[0] == '{') return true;
    ValueStore store;
    XLOPER* value = nullptr;
    std::string unused;
    return parse_literal(text, store, value, unused) && (value->xltype & kTypeMask) == xltypeNum;
}

class Progress {
public:
    Progress(std::ostream& err, bool enabled, std::size_t total)
        : err_(err), enabled_(enabled), total_(total), start_(Clock::now()), last_(start_) {}
    void update(std::size_t done) {
        // Every row looks at the clock, so that a book of slow rows reports too; a book not
        // priced for a terminal pays nothing.
        if (!enabled_) return;
        const auto now = Clock::now();
        if (now - start_ < std::chrono::seconds(1) || now - last_ < std::chrono::milliseconds(250)) return;
        last_ = now;
        shown_ = done;
        err_ << "\rquentax: priced " << done << " of " << total_ << " rows" << std::flush;
    }
    // Ends the line once something was shown, with the final count.
    ~Progress() {
        if (shown_ == 0) return;
        if (shown_ != total_) err_ << "\rquentax: priced " << total_ << " of " << total_ << " rows";
        err_ << '\n' << std::flush;
    }

private:
    using Clock = std::chrono::steady_clock;
    std::ostream& err_;
    bool enabled_;
    std::size_t total_;
    Clock::time_point start_, last_;
    std::size_t shown_ = 0;  // the count last shown
};

}  // namespace

int price_csv_book(EmulatedHost& host, const CsvBook& book, std::istream& in, std::ostream& out,
                   std::ostream& err, bool progress) {
    const Registration* function = host.find_function(book.function);
    if (function == nullptr) {
        err << "quentax: unknown function " << book.function << '\n';
        return 2;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    CsvReader reader(text);
    Record header;
    std::string error;
    if (!reader.next(header, error)) {
        err << "quentax: " << (error.empty() ? std::string("line 1: no header row") : error) << '\n';
        return 2;
    }
    // Each argument from its mapping, else from the column of its name (case ignored).
    const std::vector<std::string> names = argument_names(function->argument_text);
    std::vector<Source> sources(names.size());
    std::vector<bool> mapped(names.size(), false);
    auto column_of = [&](const std::string& name) {
        for (std::size_t c = 0; c < header.fields.size(); ++c) {
            if (lower(trimmed(header.fields[c])) == lower(name)) return static_cast<int>(c);
        }
        return -1;
    };
    for (const auto& [argument, value] : book.mappings) {
        std::size_t a = 0;
        while (a < names.size() && lower(names[a]) != lower(argument)) ++a;
        if (a == names.size()) {
            err << "quentax: " << function->function_text << " has no argument " << argument
                << " (its arguments: " << function->argument_text << ")\n";
            return 2;
        }
        mapped[a] = true;
        if (is_constant(value)) {
            sources[a].literal = value;
        } else if ((sources[a].column = column_of(value)) < 0) {
            err << "quentax: line " << header.line << ": no column " << value << " (for "
                << names[a] << ")\n";
            return 2;
        }
    }
    for (std::size_t a = 0; a < names.size(); ++a) {
        if (mapped[a]) continue;
        if ((sources[a].column = column_of(names[a])) < 0) {
            err << "quentax: line " << header.line << ": no column " << names[a] << " for "
                << function->function_text << "'s argument " << names[a] << '\n';
            return 2;
        }
    }
    // The whole book is checked before anything is written.
    std::size_t rows = 0;
    for (Record r; reader.next(r, error); ++rows) {
        if (r.fields.size() != header.fields.size()) {
            err << "quentax: line " << r.line << ": " << r.fields.size() << " fields where the header has "
                << header.fields.size() << '\n';
            return 2;
        }
    }
    if (!error.empty()) {
        err << "quentax: " << error << '\n';
        return 2;
    }
    const std::string name = book.out_name.empty() ? function->function_text : book.out_name;
    out << text.substr(header.begin, header.end - header.begin) << ',' << csv_field(name) << '\n';
    ValueStore constants, store;
    std::vector<XLOPER*> args(names.size());
    std::vector<XLOPER*> fixed(names.size());
    for (std::size_t a = 0; a < names.size(); ++a) {
        if (sources[a].column < 0) fixed[a] = field_value(sources[a].literal, constants);
    }
    CsvReader again(text);
    Record record;
    again.next(record, error);  // the header
    Progress shown(err, progress, rows);
    for (std::size_t r = 0; r < rows; ++r) {
        again.next(record, error);
        store.clear();
        for (std::size_t a = 0; a < names.size(); ++a) {
            args[a] = sources[a].column < 0 ? fixed[a] : field_value(record.fields[sources[a].column], store);
        }
        out << text.substr(record.begin, record.end - record.begin) << ','
            << format_value(host.call(*function, args)) << '\n';
        shown.update(r + 1);
    }
    return 0;
}
