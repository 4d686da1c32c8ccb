/*
 * Parses a typed worksheet call, or one literal, into XLOPER values, and prints host values the
 * way a cell shows them. A Parser walks the text with a single cursor: parse reads the name and
 * the bracketed list, and each argument goes through argument, then array or scalar, then string,
 * error_value, boolean or number. Every value it builds is handed to the ValueStore, which owns
 * it, so the store must outlive the parsed call. The error table is used both ways, to read error
 * literals and to print error codes.
 */
#include "cli/formula.h"

#include <cctype>
#include <cstdint>
#include <charconv>
#include <cstring>

namespace {

struct ErrorName {
    const char* literal;
    uint16_t code;
};

// Shared by error_value, which matches these literals in table order, and by error_literal, which
// maps a code back to its text.
constexpr ErrorName kErrorNames[] = {
    {"#NULL!", xlerrNull}, {"#DIV/0!", xlerrDiv0}, {"#VALUE!", xlerrValue}, {"#REF!", xlerrRef},
    {"#NAME?", xlerrName}, {"#NUM!", xlerrNum},    {"#N/A", xlerrNA},
};

// The dot is allowed so that dotted function names read as one name.
bool is_name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.';
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// Clinger's fast path: a decimal with at most 15 significant digits and a power of ten up to
// 22 is one exact integer times or divided by one exact power, so a single rounding gives the
// correctly rounded double. Returns the characters read, or 0 to leave the number to from_chars.
std::size_t fast_decimal(const char* first, const char* last, double& out) {
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char* p = first;
    // Only a minus is handled here; number strips a leading plus before calling.
    const bool negative = p < last && *p == '-';
    if (negative) ++p;
    uint64_t digits = 0;
    int count = 0, scale = 0;
    bool any = false;
    for (; p < last && *p >= '0' && *p <= '9'; ++p, any = true) {
        // Leading integer zeros add no significant digits: "007" counts one digit, not three.
        if (digits == 0 && *p == '0') continue;
        digits = digits * 10 + static_cast<uint64_t>(*p - '0');
        ++count;
    }
    if (p < last && *p == '.') {
        for (++p; p < last && *p >= '0' && *p <= '9'; ++p, any = true) {
            // Zeros after the point but before the first nonzero digit only move the scale:
            // "0.001" gives digits 1, scale -3, so 1 / 1e3.
            if (digits == 0 && *p == '0') {
                --scale;
                continue;
            }
            digits = digits * 10 + static_cast<uint64_t>(*p - '0');
            ++count;
            --scale;
            // Fraction digits past fifteen stop the loop early; integer digits are checked after
            // their loop, so a value that wraps the uint64 is still discarded.
            if (count > 15) return 0;
        }
    }
    // Any exponent goes to from_chars. For example, "12.5" gives digits 125, scale -1 and 125 /
    // 10, and returns 4 characters read.
    if (!any || count > 15 || (p < last && (*p == 'e' || *p == 'E'))) return 0;
    if (scale < -22) return 0;
    const double magnitude = static_cast<double>(digits);
    // Fifteen digits stay below 2^53, so magnitude is exact and the single division is the only
    // rounding.
    out = scale < 0 ? magnitude / kPow10[-scale] : magnitude;
    if (negative) out = -out;
    return static_cast<std::size_t>(p - first);
}

class Parser {
public:
    // text_ is held by reference, so the Parser must not outlive the string it reads.
    Parser(const std::string& text, ValueStore& store) : text_(text), store_(store) {}

    bool parse(ParsedCall& call, std::string& error) {
        // Cleared first so that a reused ParsedCall holds only this call's arguments.
        call.args.clear();
        skip_blanks();
        if (peek() == '=') ++pos_;
        skip_blanks();
        const std::size_t start = pos_;
        while (pos_ < text_.size() && is_name_char(text_[pos_])) ++pos_;
        call.name = text_.substr(start, pos_ - start);
        if (call.name.empty()) return fail("expected a function name", error);
        skip_blanks();
        if (peek() != '(') return fail("expected '(' after " + call.name, error);
        ++pos_;
        skip_blanks();
        // "F()" gives zero arguments; "F(,)" gives two missing ones, because argument returns
        // missing whenever it meets a ',' or ')'.
        if (peek() == ')') {
            ++pos_;
        } else {
            for (;;) {
                XLOPER* arg = nullptr;
                if (!argument(arg, error)) return false;
                call.args.push_back(arg);
                skip_blanks();
                if (peek() == ',') {
                    ++pos_;
                    continue;
                }
                if (peek() == ')') {
                    ++pos_;
                    break;
                }
                return fail("expected ',' or ')'", error);
            }
        }
        skip_blanks();
        // Only blanks may follow the closing bracket.
        if (pos_ != text_.size()) return fail("unexpected text after ')'", error);
        return true;
    }

    // One literal and nothing else (blanks around it allowed).
    bool literal(XLOPER*& out, std::string& error) {
        if (!argument(out, error)) return false;
        skip_blanks();
        if (pos_ != text_.size()) return fail("unexpected text after the value", error);
        return true;
    }

private:
    char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }

    void skip_blanks() {
        while (pos_ < text_.size() && is_blank(text_[pos_])) ++pos_;
    }

    bool fail(const std::string& what, std::string& error) {
        // Columns are 1-based: a failure at pos_ 0 reports column 1.
        error = what + " at column " + std::to_string(pos_ + 1);
        return false;
    }

    bool argument(XLOPER*& out, std::string& error) {
        skip_blanks();
        const char c = peek();
        // An empty slot becomes the store's missing value without consuming the delimiter, which
        // parse then reads.
        if (c == ',' || c == ')') {
            out = store_.missing();
            return true;
        }
        if (c == '{') return array(out, error);
        XLOPER value{};
        if (!scalar(value, error)) return false;
        out = store_.add(value);
        return true;
    }

    bool scalar(XLOPER& value, std::string& error) {
        skip_blanks();
        const char c = peek();
        // The first character picks the kind: quote, '#', a letter, or otherwise a number.
        if (c == '"') return string(value, error);
        if (c == '#') return error_value(value, error);
        if (std::isalpha(static_cast<unsigned char>(c))) return boolean(value, error);
        return number(value, error);
    }

    bool number(XLOPER& value, std::string& error) {
        std::size_t p = pos_;
        // A plus sign is skipped here because from_chars does not accept one.
        if (p < text_.size() && text_[p] == '+') ++p;  // from_chars takes no plus sign
        double parsed = 0;
        const char* first = text_.data() + p;
        const char* last = text_.data() + text_.size();
        if (const std::size_t n = fast_decimal(first, last, parsed)) {
            value.xltype = xltypeNum;
            value.val.num = parsed;
            pos_ = p + n;
            return true;
        }
        const auto [end, ec] = std::from_chars(first, last, parsed, std::chars_format::general);
        // std::chars_format::general accepts fixed and exponent forms but not hex.
        if (ec != std::errc() || end == first) return fail("expected a value", error);
        value.xltype = xltypeNum;
        value.val.num = parsed;
        pos_ = static_cast<std::size_t>(end - text_.data());
        return true;
    }

    bool string(XLOPER& value, std::string& error) {
        ++pos_;
        std::string s;
        for (;;) {
            if (pos_ >= text_.size()) return fail("unterminated string", error);
            if (text_[pos_] == '"') {
                // A doubled quote inside the string stands for one quote character, as in
                // spreadsheet formulas.
                if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
                    s += '"';
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                break;
            }
            s += text_[pos_++];
        }
        // The limit applies to the unescaped text, so '""' counts as one character.
        if (s.size() > 255) return fail("string longer than 255 characters", error);
        value = *store_.string(s);
        return true;
    }

    bool error_value(XLOPER& value, std::string& error) {
        for (const ErrorName& e : kErrorNames) {
            const std::size_t n = std::strlen(e.literal);
            // A matched literal ends the value; whatever follows it is left for the caller to
            // accept or reject.
            if (text_.compare(pos_, n, e.literal) == 0) {
                pos_ += n;
                value.xltype = xltypeErr;
                value.val.err = e.code;
                return true;
            }
        }
        return fail("unknown error literal", error);
    }

    bool boolean(XLOPER& value, std::string& error) {
        const std::size_t start = pos_;
        while (std::isalpha(static_cast<unsigned char>(peek()))) ++pos_;
        std::string word = text_.substr(start, pos_ - start);
        for (char& ch : word) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        if (word != "TRUE" && word != "FALSE") {
            // The cursor goes back to the word's start so that the reported column points at it;
            // "A1" fails at the column of "A".
            pos_ = start;
            return fail("cell references and names are not values here", error);
        }
        value.xltype = xltypeBool;
        value.val.xbool = word == "TRUE";
        return true;
    }

    // {a,b,c} is one row, {a;b;c} one column, {a,b;c,d} a block; every row the same length.
    bool array(XLOPER*& out, std::string& error) {
        ++pos_;
        std::vector<XLOPER> elements;
        int rows = 1, columns = 0, in_row = 0;
        for (;;) {
            XLOPER e{};
            // Elements are scalars only: no nested arrays, and an empty element reaches number and
            // fails.
            if (!scalar(e, error)) return false;
            elements.push_back(e);
            ++in_row;
            skip_blanks();
            const char c = peek();
            if (c == ',') {
                ++pos_;
            } else if (c == ';' || c == '}') {
                // The first row fixes the width. With {1,2;3}, the first ';' sets columns to 2,
                // and the '}' then finds 1 element in the row, so the array is refused.
                if (columns == 0) columns = in_row;
                if (in_row != columns) return fail("array rows of different lengths", error);
                in_row = 0;
                ++pos_;
                if (c == '}') break;
                ++rows;
            } else {
                return fail("expected ',', ';' or '}' in array", error);
            }
            // Checked after each element, so the cap is on the total count, not the rows or the
            // columns.
            if (elements.size() > 65535) return fail("array too large", error);
        }
        // Elements are collected row by row, so they reach the store in row-major order.
        out = store_.array(rows, columns, elements);
        return true;
    }

    const std::string& text_;
    std::size_t pos_ = 0;
    ValueStore& store_;
};

}  // namespace

bool parse_formula(const std::string& text, ValueStore& store, ParsedCall& call,
                   std::string& error) {
    return Parser(text, store).parse(call, error);
}

bool parse_literal(const std::string& text, ValueStore& store, XLOPER*& value, std::string& error) {
    return Parser(text, store).literal(value, error);
}

std::string error_literal(int code) {
    for (const ErrorName& e : kErrorNames) {
        if (e.code == code) return e.literal;
    }
    // Unknown codes give an empty string, which format_value replaces with a numbered form.
    return {};
}

std::string format_value(const XLOPER* value) {
    if (value == nullptr) return "#VALUE!";
    // Only the bits under kTypeMask decide the kind, so extra bits set in xltype do not change the
    // printed text.
    switch (value->xltype & kTypeMask) {
        case xltypeNum: {
            char buffer[64];
            // to_chars without a format or precision gives the shortest text that reads back to
            // the same double.
            const auto r = std::to_chars(buffer, buffer + sizeof buffer, value->val.num);
            return std::string(buffer, r.ptr);
        }
        case xltypeInt: return std::to_string(value->val.w);
        case xltypeBool: return value->val.xbool ? "TRUE" : "FALSE";
        case xltypeStr: return text_of(value->val.str);
        case xltypeErr: {
            const std::string literal = error_literal(value->val.err);
            // An unlisted code prints as "#ERR" and its number, for example 43 as "#ERR43".
            return literal.empty() ? "#ERR" + std::to_string(value->val.err) : literal;
        }
        case xltypeNil:
        // Nil and missing print empty, like an empty cell; arrays and other kinds fall to #VALUE!.
        case xltypeMissing: return "";
        default: return "#VALUE!";
    }
}
