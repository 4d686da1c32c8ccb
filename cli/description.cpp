/*
 * Parses the description text that the add-in gives for each function, links twins that share one
 * text, and renders the descriptions as terminal help or a Markdown reference. load_descriptions
 * asks the add-in's QUENTAX_Describe for entries by index until it returns null, and runs
 * parse_description on each text. It then names one owner for every shared text, and the other
 * sharers record that owner in shares_text_of. render_help and render_reference take signatures
 * and registered help from the host's registration table. Each example's value comes from the
 * evaluate callback, so every example must be a formula it can compute.
 */
#include "cli/description.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <map>
#include <sstream>

#include "addin/description.h"

namespace {

// Only blanks and tabs are trimmed, so a carriage return stays: "  x\t" gives "x", and an
// all-blank string gives an empty one.
std::string trim(const std::string& s) {
    const std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    const std::size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// The cast to unsigned char keeps bytes above 127 from reaching std::tolower as negative values,
// which it does not accept.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The names of a registered argument text: "Price, Strike, IntRt,Yield" gives four.
std::vector<std::string> split_arguments(const std::string& text) {
    std::vector<std::string> names;
    std::stringstream in(text);
    std::string name;
    while (std::getline(in, name, ',')) names.push_back(trim(name));
    return names;
}

// The glue goes only between parts: {"a","b","c"} with ", " gives "a, b, c", and an empty vector
// gives an empty string.
std::string join(const std::vector<std::string>& parts, const std::string& glue) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? glue : "") + parts[i];
    return out;
}

// Where a parsed line goes.
std::string* append_target(Description& d, const std::string& key) {
    // Only these three keys are single entries; for any other key this returns null, and
    // parse_description treats the line as a list item, an argument or a code.
    if (key == "purpose") return &d.purpose;
    if (key == "example") return &d.example;
    if (key == "same as") return &d.same_as;
    return nullptr;
}

// Words wrapped to width columns, every line after the first indented by indent blanks.
std::string wrap(const std::string& text, std::size_t width, std::size_t indent) {
    // Words are read with >>, so runs of blanks and newlines collapse into one blank. A break
    // comes only when the line already holds a word, so a word longer than width still gets a line
    // of its own. With width 10, "aaa bbb ccc" gives "aaa bbb" and then "ccc", since adding " ccc"
    // would make 11.
    std::stringstream words(text);
    std::string word, out, line;
    while (words >> word) {
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += line + "\n" + std::string(indent, ' ');
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    return out + line;
}

// Levenshtein distance kept in one row: row[j] is the distance from a's first i characters to b's
// first j, and diagonal holds the previous row's row[j-1]. "vanila" against "vanilla" gives 1.
std::size_t edit_distance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The example of an x twin calls the twin itself.
std::string example_of(const Description& d, const std::string& formula) {
    // rfind at position 0 is a prefix test. With name "xABC", shares_text_of "ABC" and formula
    // "ABC(1,2)", the result is "xABC(1,2)". A formula not starting with "ABC(" is returned
    // unchanged.
    if (d.shares_text_of.empty() || formula.rfind(d.shares_text_of + "(", 0) != 0) return formula;
    return d.name + formula.substr(d.shares_text_of.size());
}

// The signature a user types: the registered argument names of a worksheet function, the
// parameters (and the status pointer) of an export.
std::string signature(const Description& d, const EmulatedHost& host) {
    std::vector<std::string> names;
    // An export, or a name the host has not registered, takes its names from the description's own
    // argument list instead.
    if (const Registration* r = d.is_export() ? nullptr : host.find_function(d.name)) {
        names = split_arguments(r->argument_text);
    } else {
        for (const Description::Argument& a : d.arguments) names.push_back(a.name);
    }
    return d.name + "(" + join(names, ", ") + ")";
}

std::string registered_help(const Description& d, const EmulatedHost& host) {
    // Exports have no registration, so they get no registered help.
    const Registration* r = d.is_export() ? nullptr : host.find_function(d.name);
    return r == nullptr ? std::string() : trim(r->function_help);
}

std::string twin_note(const Description& d) {
    // The twin check comes first, so an entry with shares_text_of gets the twin sentence even if
    // it is also an export.
    if (!d.shares_text_of.empty()) {
        return d.name + " is the twin of " + d.shares_text_of +
               ": the same arguments and results, with a result cell of its own.";
    }
    if (d.is_export()) {
        return d.name + " is the direct-call export of the worksheet function " + d.worksheet_twin +
               ": doubles and ints by value, arrays by pointer, and a status pointer last.";
    }
    return {};
}

std::string markdown_cell(std::string text) {
    // A bar would end the Markdown cell early, so "a|b" becomes "a\|b".
    std::string out;
    for (char c : text) out += c == '|' ? std::string("\\|") : std::string(1, c);
    return out;
}

std::string anchor(const std::string& name) { return lower(name); }

// A computed number to ten significant digits, which is all a reader needs and keeps the page the
// same whichever compiler built the add-in; an error literal as it is.
std::string shown_value(const std::string& result) {
    // strtod must use up the whole string. For an error literal such as "#NUM!" it reads nothing,
    // end points at '#', and the text is returned as it is. The empty check is needed because
    // strtod on "" also leaves end at '\0'.
    char* end = nullptr;
    const double x = std::strtod(result.c_str(), &end);
    if (result.empty() || *end != '\0') return result;
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", x);
    return text;
}

}  // namespace

// Each line is "key | value", and a line without " | " extends the last entry, joined by a blank.
// out should start empty, because a purpose, example or same as already set is reported as a
// second one.
bool parse_description(const std::string& text, Description& out, std::string& error) {
    std::stringstream in(text);
    std::string line;
    // last is set again right after every push_back, so it never points into storage that a later
    // push_back into the same vector has moved.
    std::string* last = nullptr;  // the entry a continuation line extends
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string content = trim(line);
        if (content.empty()) continue;
        // The separator needs its blanks, and content is trimmed first. So "a|b" is a
        // continuation, and so is "purpose |" with nothing after it, because its trailing blank is
        // gone.
        const std::size_t bar = content.find(" | ");
        if (bar == std::string::npos) {
            if (last == nullptr) {
                error = "line " + std::to_string(number) + " continues nothing: " + content;
                return false;
            }
            *last += " " + content;
            continue;
        }
        const std::string key = trim(content.substr(0, bar));
        const std::string value = trim(content.substr(bar + 3));
        if (std::string* target = append_target(out, key)) {
            if (!target->empty()) {
                error = "line " + std::to_string(number) + ": a second " + key;
                return false;
            }
            *target = value;
            last = target;
        } else if (key == "refuses" || key == "note") {
            std::vector<std::string>& list = key == "refuses" ? out.refusals : out.notes;
            list.push_back(value);
            last = &list.back();
        } else if (key.find(' ') == std::string::npos) {
            out.arguments.push_back({key, value});
            last = &out.arguments.back().meaning;
        } else {
            const std::string argument = key.substr(0, key.find(' '));
            const std::string code = trim(key.substr(key.find(' ') + 1));
            const bool known = std::any_of(out.arguments.begin(), out.arguments.end(),
                                           [&](const auto& a) { return a.name == argument; });
            if (!known) {
                error = "line " + std::to_string(number) + ": a code of " + argument +
                        ", which is not an argument listed above it";
                return false;
            }
            // A code joins the last table only if that table is for the same argument. Codes of
            // Type, then of Kind, then of Type again give three tables.
            if (out.code_tables.empty() || out.code_tables.back().argument != argument) {
                out.code_tables.push_back({argument, {}});
            }
            out.code_tables.back().codes.push_back({code, value});
            last = &out.code_tables.back().codes.back().meaning;
        }
    }
    if (out.purpose.empty()) {
        error = "no purpose";
        return false;
    }
    if (out.example.empty()) {
        error = "no example";
        return false;
    }
    // described is set only here. An entry whose text is null keeps it false and is shown as "No
    // description yet."
    out.described = true;
    return true;
}

bool load_descriptions(const EmulatedHost& host, std::vector<Description>& out,
                       std::string& error) {
    using Describe = const QxDescription*(QX_CALL*)(int);
    // Entries are requested by index 0, 1, 2 and so on, and the loop ends at the first null the
    // add-in returns.
    const auto describe = reinterpret_cast<Describe>(host.addin_symbol("QUENTAX_Describe"));
    if (describe == nullptr) {
        error = "the add-in exposes no descriptions";
        return false;
    }
    out.clear();
    // Entries share a text only when they return the same pointer; equal text at two addresses
    // counts as two texts.
    std::map<const char*, std::vector<std::string>> names_by_text;  // shared texts, by address
    for (int i = 0; const QxDescription* e = describe(i); ++i) {
        Description d;
        // On a parse error the message is prefixed with the entry's name, and out keeps the
        // entries read before it.
        if (e->text != nullptr && !parse_description(e->text, d, error)) {
            error = std::string(e->name) + ": " + error;
            return false;
        }
        d.name = e->name;
        d.family = e->family;
        if (e->worksheet_twin != nullptr) d.worksheet_twin = e->worksheet_twin;
        if (e->text != nullptr) names_by_text[e->text].push_back(d.name);
        out.push_back(std::move(d));
    }
    // A text shared by xNAME and NAME belongs to NAME; otherwise to the first that has it.
    for (const auto& [text, names] : names_by_text) {
        // With names {"xABC","ABC"}, "ABC" does not start with x and "xABC" is present, so ABC
        // owns the text. With {"FOO","BAR"}, the first name, FOO, owns it.
        std::string owner = names.front();
        for (const std::string& n : names) {
            if (n[0] != 'x' && std::find(names.begin(), names.end(), "x" + n) != names.end()) {
                owner = n;
            }
        }
        // Every other sharer is pointed at the owner; the owner's own shares_text_of stays empty.
        for (Description& d : out) {
            if (d.name != owner && std::find(names.begin(), names.end(), d.name) != names.end()) {
                d.shares_text_of = owner;
            }
        }
    }
    return true;
}

const Description* find_description(const std::vector<Description>& all, const std::string& name) {
    const std::string wanted = lower(name);
    for (const Description& d : all) {
        if (lower(d.name) == wanted) return &d;
    }
    return nullptr;
}

std::vector<std::string> nearest_names(const std::vector<Description>& all, const std::string& name,
                                       std::size_t count) {
    // stable_sort keeps the add-in's order among equal distances. A count larger than the list
    // returns every name.
    std::vector<std::pair<std::size_t, std::string>> ranked;
    for (const Description& d : all) ranked.emplace_back(edit_distance(lower(name), lower(d.name)), d.name);
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> names;
    for (std::size_t i = 0; i < ranked.size() && i < count; ++i) names.push_back(ranked[i].second);
    return names;
}

std::string render_help(const Description& d, const EmulatedHost& host, const Evaluator& evaluate) {
    constexpr std::size_t kWidth = 100;
    std::string out = signature(d, host) + "\n";
    const std::string help = registered_help(d, host);
    if (!help.empty()) out += "  " + help + "\n";
    // Without a description, only the signature and the registered help are shown.
    if (!d.described) return out + "\nNo description yet.\n";
    out += "\n" + wrap(d.purpose, kWidth, 0) + "\n";
    if (const std::string note = twin_note(d); !note.empty()) out += wrap(note, kWidth, 0) + "\n";

    std::size_t column = 0;
    for (const Description::Argument& a : d.arguments) column = std::max(column, a.name.size());
    // The width is the longest argument name plus 4: two leading blanks and at least two before
    // the meaning. With "S" and "Strike" it is 10, "S" is padded by 7, and meanings wrap to 90
    // columns with later lines indented 10, so they line up.
    column += 4;
    out += "\nArguments\n";
    for (const Description::Argument& a : d.arguments) {
        const std::string head = "  " + a.name + std::string(column - 2 - a.name.size(), ' ');
        out += head + wrap(a.meaning, kWidth - column, column) + "\n";
    }
    for (const Description::CodeTable& t : d.code_tables) {
        out += "\n" + t.argument + "\n";
        std::size_t width = 0;
        for (const Description::Code& c : t.codes) width = std::max(width, c.code.size());
        width += 4;
        for (const Description::Code& c : t.codes) {
            out += "  " + c.code + std::string(width - 2 - c.code.size(), ' ') +
                   wrap(c.meaning, kWidth - width, width) + "\n";
        }
    }
    if (!d.refusals.empty()) {
        out += "\nRefused\n";
        for (const std::string& r : d.refusals) out += "  " + wrap(r, kWidth - 2, 2) + "\n";
    }
    if (!d.notes.empty()) {
        out += "\nNotes\n";
        for (const std::string& n : d.notes) out += "  " + wrap(n, kWidth - 2, 2) + "\n";
    }
    out += "\nExample\n";
    // An export's example is a direct call that is not evaluated here. Its same_as formula is
    // evaluated instead, when there is one.
    if (d.is_export()) {
        out += "  " + d.example + "\n";
        if (!d.same_as.empty()) {
            out += "  returns the same number as " + d.same_as + " = " +
                   shown_value(evaluate(d.same_as)) + "\n";
        }
    } else {
        // A twin's example is rewritten to call the twin, so the value shown comes from the twin
        // itself.
        const std::string example = example_of(d, d.example);
        out += "  " + example + " = " + shown_value(evaluate(example)) + "\n";
    }
    return out;
}

// This order fixes the order of the sections. A description whose family is not listed appears in
// neither the contents nor any section.
const std::vector<std::pair<std::string, std::string>>& family_titles() {
    static const std::vector<std::pair<std::string, std::string>> titles = {
        {"vanilla", "Vanilla and American options"},
        {"asian", "Average-price (Asian) options"},
        {"twoasset", "Two-asset and basket options"},
        {"path", "Barrier, path-dependent and payoff-variant options"},
        {"rates", "Options on caps, collars and swaps"},
    };
    return titles;
}

std::string render_reference(const std::vector<Description>& all, const EmulatedHost& host,
                             const Evaluator& evaluate) {
    std::string out =
        "# QUENTAX function reference\n\n"
        "Every worksheet function of `QUENTAX.xll` and every export of the direct-call library, by\n"
        "model family. Written by `quentax --reference` from the descriptions beside the functions'\n"
        "declarations; every example's value was computed by the add-in. `quentax --help NAME`\n"
        "shows one entry.\n\n"
        "Common units: day counts are calendar days (365.25 a year) unless an argument says years;\n"
        "rates, yields and volatilities are decimals a year (0.05 is 5%); correlations run from -1\n"
        "to 1; prices and strikes share one unit, in which values are quoted.\n\n"
        "## Contents\n\n";
    for (const auto& [family, title] : family_titles()) {
        // The link targets are the family key and the lower-cased name, matching the id tags
        // written below.
        out += "- [" + title + "](#" + family + ")";
        std::vector<std::string> links;
        for (const Description& d : all) {
            if (d.family == family) links.push_back("[" + d.name + "](#" + anchor(d.name) + ")");
        }
        out += ": " + join(links, ", ") + "\n";
    }
    for (const auto& [family, title] : family_titles()) {
        out += "\n<a id=\"" + family + "\"></a>\n\n## " + title + "\n\n";
        out += "![" + title + ": value and delta against the underlying price](pictures/" + family +
               ".png)\n";
        for (const Description& d : all) {
            if (d.family != family) continue;
            out += "\n<a id=\"" + anchor(d.name) + "\"></a>\n\n### " + d.name + "\n\n";
            out += "`" + signature(d, host) + "`";
            const std::string help = registered_help(d, host);
            out += help.empty() ? "\n" : " (registered as \"" + help + "\")\n";
            if (!d.described) {
                out += "\nNo description yet.\n";
                continue;
            }
            // A twin gets only its note, a link to its owner and its own example, not the owner's
            // tables.
            if (!d.shares_text_of.empty()) {
                out += "\n" + twin_note(d) + " See [" + d.shares_text_of + "](#" +
                       anchor(d.shares_text_of) + ").\n\n";
                const std::string example = example_of(d, d.example);
                out += "Example: `" + example + "` = `" + shown_value(evaluate(example)) + "`\n";
                continue;
            }
            out += "\n" + d.purpose + "\n";
            if (d.is_export()) out += "\n" + twin_note(d) + "\n";
            out += "\n| Argument | Meaning and unit |\n|---|---|\n";
            for (const Description::Argument& a : d.arguments) {
                out += "| " + a.name + " | " + markdown_cell(a.meaning) + " |\n";
            }
            for (const Description::CodeTable& t : d.code_tables) {
                out += "\n| " + t.argument + " | Meaning |\n|---|---|\n";
                for (const Description::Code& c : t.codes) {
                    out += "| " + markdown_cell(c.code) + " | " + markdown_cell(c.meaning) + " |\n";
                }
            }
            if (!d.refusals.empty()) {
                out += "\nRefused:\n\n";
                for (const std::string& r : d.refusals) out += "- " + r + "\n";
            }
            if (!d.notes.empty()) {
                out += "\nNotes:\n\n";
                for (const std::string& n : d.notes) out += "- " + n + "\n";
            }
            if (d.is_export()) {
                out += "\nExample: `" + d.example + "`";
                if (!d.same_as.empty()) {
                    out += " returns the same number as `" + d.same_as + "` = `" +
                           shown_value(evaluate(d.same_as)) + "`";
                }
                out += "\n";
            } else {
                // Twins were handled above, so d.example needs no rewriting here.
                out += "\nExample: `" + d.example + "` = `" + shown_value(evaluate(d.example)) + "`\n";
            }
        }
    }
    return out;
}
