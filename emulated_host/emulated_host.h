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
    double id = 0;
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

    // Runs an entry point of the add-in that takes no argument and returns an int (xlAutoOpen,
    // xlAutoClose, xlAutoAdd, xlAutoRemove, the commands); -1 when it is not exported.
    int run_entry(const std::string& name);
    // Calls an entry point taking one host value and returning one (xlAutoRegister,
    // xlAddInManagerInfo); null when it is not exported.
    XLOPER* run_entry(const std::string& name, XLOPER* argument);

    // Every request the add-in made, in order: the function number and the arguments as text
    // (numbers, "text" in quotes, int:N, #error, {rows x columns}, missing, null).
    struct HostCall {
        int function;
        std::vector<std::string> args;
    };
    const std::vector<HostCall>& call_log() const { return call_log_; }
    void clear_call_log() { call_log_.clear(); }
    // Requests that arrived with a null argument (a full temporary pool shows this way).
    int null_arguments() const { return null_arguments_; }

    // Names the host defined for registered functions and commands, not yet deleted.
    const std::set<std::string>& defined_names() const { return defined_names_; }

    // Menus of a menu bar by name, in order (the worksheet bar 10 starts as File, Edit, Help).
    std::vector<std::string> menus(int bar) const;
    // The items below a menu, one row of the menu description each (empty if no such menu).
    std::vector<std::vector<std::string>> menu_items(int bar, const std::string& menu) const;
    // Removes a menu as a person would by hand.
    void remove_menu(int bar, const std::string& menu);

    // Alerts shown: text and type.
    const std::vector<std::pair<std::string, int>>& alerts() const { return alerts_; }

    // The help viewer: the requests it received (file, command).
    const std::vector<std::pair<std::string, unsigned>>& help_requests() const { return help_requests_; }
    void record_help(const std::string& file, unsigned command) { help_requests_.emplace_back(file, command); }
    // The path the system reports for the loaded add-in (by default the file it was loaded from).
    void set_module_path(const std::string& path) { module_path_ = path; }
    const std::string& module_path() const { return module_path_; }

private:
    struct Menu {
        std::string name;
        std::vector<std::vector<std::string>> items;
    };
    int coerce(XLOPER* result, int count, XLOPER** args);
    int register_id(XLOPER* result, int count, XLOPER** args);
    int unregister(int count, XLOPER** args);
    int set_name(int count, XLOPER** args);
    int get_bar(XLOPER* result, int count, XLOPER** args);
    int add_menu(XLOPER* result, int count, XLOPER** args);
    int delete_menu(XLOPER* result, int count, XLOPER** args);
    int show_alert(int count, XLOPER** args);
    void log_call(int function, int count, XLOPER** args);
    std::vector<Menu>::iterator find_menu(int bar, const std::string& name);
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
    int null_arguments_ = 0;
    double next_id_ = 1;
    std::vector<HostCall> call_log_;
    std::set<std::string> defined_names_;
    std::map<int, std::vector<Menu>> bars_;
    std::vector<std::pair<std::string, int>> alerts_;
    std::vector<std::pair<std::string, unsigned>> help_requests_;
    std::string module_path_;
    int forced_coerce_answer_ = 0;
    void* addin_ = nullptr;
    std::string addin_path_;
};
