// The add-in's descriptions of its worksheet functions and of the direct-call exports, read
// through its QUENTAX_Describe export and shown as a --help entry or as the reference page.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "emulated_host/emulated_host.h"

struct Description {
    struct Code {
        std::string code;  // "0", "1..6", "other"
        std::string meaning;
    };
    struct CodeTable {
        std::string argument;
        std::vector<Code> codes;
    };
    struct Argument {
        std::string name;
        std::string meaning;
    };

    std::string name;
    std::string family;          // the model family's folder: vanilla, asian, twoasset, path, rates
    std::string worksheet_twin;  // a direct-call export: the worksheet function it follows
    std::string shares_text_of;  // an x twin: the plain function whose description it shares
    bool described = false;      // false: the add-in holds no text for it yet
    std::string purpose;
    std::vector<Argument> arguments;
    std::vector<CodeTable> code_tables;
    std::vector<std::string> refusals;
    std::vector<std::string> notes;
    std::string example;
    std::string same_as;

    bool is_export() const { return !worksheet_twin.empty(); }
};

// Parses a description text (format in addin/description.h). False with a message naming the
// faulty line.
bool parse_description(const std::string& text, Description& out, std::string& error);

// Every entry the loaded add-in describes: its worksheet functions in registration order, then
// the direct-call exports. False with a message when the add-in exposes no descriptions or one
// of its texts does not parse.
bool load_descriptions(const EmulatedHost& host, std::vector<Description>& out,
                       std::string& error);

// The entry named name, ignoring case; null if none.
const Description* find_description(const std::vector<Description>& all, const std::string& name);

// Up to count names nearest to name (fewest edits, ignoring case), nearest first.
std::vector<std::string> nearest_names(const std::vector<Description>& all, const std::string& name,
                                       std::size_t count = 3);

// Evaluates a worksheet formula into the text a cell would show.
using Evaluator = std::function<std::string(const std::string& formula)>;

// The --help entry of one function: signature, purpose, arguments with units in registered
// order, code tables, refusals, notes, and the example with its value.
std::string render_help(const Description& d, const EmulatedHost& host, const Evaluator& evaluate);

// The reference page (Markdown): every worksheet function and direct-call export, by family, with
// a table of contents, each example's value computed through evaluate, and one picture a family.
std::string render_reference(const std::vector<Description>& all, const EmulatedHost& host,
                             const Evaluator& evaluate);

// The model families in page order: folder name and title.
const std::vector<std::pair<std::string, std::string>>& family_titles();
