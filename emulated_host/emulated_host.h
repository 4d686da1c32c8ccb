// The spreadsheet's side of the add-in interface, for tests and the command line: a small sheet
// of cells, the host callback (xlCoerce, xlFree, xlGetName, xlfRegister), the registrations the
// add-in made, and calls of its worksheet functions through their exports.
// One host is active at a time: the callback the add-in resolves forwards to it.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "addin/xloper.h"

// A cell of the sheet.
struct Cell {
    enum Kind { kEmpty, kNumber, kString, kBoolean, kError, kUncalculated };
    Kind kind = kEmpty;
    double number = 0;
    std::string text;
    bool boolean = false;
    uint16_t error = 0;

    static Cell of(double v) { Cell c; c.kind = kNumber; c.number = v; return c; }
    static Cell of_text(std::string s) { Cell c; c.kind = kString; c.text = std::move(s); return c; }
    static Cell of_bool(bool b) { Cell c; c.kind = kBoolean; c.boolean = b; return c; }
    static Cell of_error(uint16_t e) { Cell c; c.kind = kError; c.error = e; return c; }
    static Cell uncalculated() { Cell c; c.kind = kUncalculated; return c; }
};

// What the add-in told the host about one function or command.
struct Registration {
    std::string procedure, type_text, function_text, argument_text, macro_type, category,
        shortcut, help_topic, function_help;
    std::vector<std::string> argument_help;
    void* entry = nullptr;  // the export behind the procedure name
    int arity() const { return static_cast<int>(type_text.size()) - 1; }
};

class EmulatedHost {
public:
    EmulatedHost();
    ~EmulatedHost();
    EmulatedHost(const EmulatedHost&) = delete;
    EmulatedHost& operator=(const EmulatedHost&) = delete;

    // The sheet, addressed from (0, 0).
    void set_cell(int row, int column, const Cell& cell) { cells_[{row, column}] = cell; }
    void clear_cells() { cells_.clear(); }

    // Loads the add-in the way the spreadsheet does and opens it (xlAutoOpen). False with a
    // message when the file cannot be loaded.
    bool load_addin(const std::string& path, std::string& error);
    void unload_addin();
    void* addin_symbol(const std::string& name) const;
    const std::string& addin_path() const { return addin_path_; }

    const std::vector<Registration>& registrations() const { return registrations_; }
    // The registration whose function text matches name, ignoring case; null if none.
    const Registration* find_function(const std::string& name) const;

    // Calls a registered worksheet function with exactly its arity of arguments. Returns the
    // host value the function returned (owned by the add-in), or null for an unknown function
    // or a wrong number of arguments.
    XLOPER* call(const Registration& function, const std::vector<XLOPER*>& args);

    // Values the host handed out (xlCoerce, xlGetName) and not yet released with xlFree, and
    // xlFree calls on values the host never handed out.
    int outstanding() const { return static_cast<int>(handed_out_.size()); }
    int bad_frees() const { return bad_frees_; }

    // Makes every later xlCoerce answer code, leaving its result untouched (0 restores normal
    // answers). Real hosts answer codes other than 0 and 64 for calls they do not serve.
    void force_coerce_answer(int code) { forced_coerce_answer_ = code; }

    // The callback body.
    int dispatch(int function, XLOPER* result, int count, XLOPER** args);

private:
    int coerce(XLOPER* result, int count, XLOPER** args);
    int free_values(int count, XLOPER** args);
    int register_function(XLOPER* result, int count, XLOPER** args);
    int get_name(XLOPER* result);
    bool cell_rectangle(const XLOPER& ref, XLREF& rect) const;
    XLOPER cell_value(const Cell& cell);
    char* new_string(const std::string& text);
    void release(const XLOPER& value);

    std::map<std::pair<int, int>, Cell> cells_;
    std::vector<Registration> registrations_;
    std::map<std::string, std::size_t> functions_by_name_;  // lower-case function text
    std::set<const void*> handed_out_;
    int bad_frees_ = 0;
    int forced_coerce_answer_ = 0;
    void* addin_ = nullptr;
    std::string addin_path_;
};
