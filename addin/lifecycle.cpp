// The entry points the host calls around the worksheet functions: load, open (register every
// function and command, add the menu), close, register on demand, add, remove, the add-in
// manager's query, and the menu's two commands, Help and Exit.
#include <cstring>

#include "addin/host_call.h"
#include "addin/platform.h"
#include "addin/registration_table.h"

namespace {

// The same bar number goes to xlfGetBar as an integer value and to xlfAddMenu and xlfDeleteMenu as
// a number.
constexpr int kMenuBar = 10;  // the worksheet menu bar
constexpr short kAlertInformation = 2;
// Bounds both the module path read by QUENTAX_Help and help_path, and it must leave room for the
// terminating zero.
constexpr std::size_t kHelpPathSize = 255;

// Counted strings the lifecycle wraps; writable, as make_str fills their length byte.
char menu_lookup_name[] = " QUENTAX";
char menu_before[] = " Help";

// Full path of the help file, filled by the Help command and handed to the viewer again on close.
char help_path[kHelpPathSize];

constexpr const char* kAddinFileName = "quentax.xll";
constexpr const char* kHelpFileName = "Quentax.hlp";
constexpr const char* kSupportLine = "Support: Pricing Models Desk, extensions 4410 and 4411.";
constexpr const char* kBuildDate = __DATE__;
constexpr const char* kBuildTime = __TIME__;

// Sends the add-in's name and the row's ten texts as the eleven arguments of xlfRegister, the most
// any call here passes. Each make_str writes its length byte into the table string itself. The
// host's return code is discarded, so a refused row goes unreported.
void register_row(XLOPER* dll_name, RegistrationRow& row) {
    char* const* t = row.text;
    host_call(xlfRegister, nullptr, 11, dll_name, make_str(t[0]), make_str(t[1]), make_str(t[2]),
              make_str(t[3]), make_str(t[4]), make_str(t[5]), make_str(t[6]), make_str(t[7]),
              make_str(t[8]), make_str(t[9]));
}

// Works like register_row, but with the seven command fields, making eight arguments in all.
void register_command(XLOPER* dll_name, char* const* t) {
    host_call(xlfRegister, nullptr, 8, dll_name, make_str(t[0]), make_str(t[1]), make_str(t[2]),
              make_str(t[3]), make_str(t[4]), make_str(t[5]), make_str(t[6]));
}

// Looks for the add-in's menu on the worksheet menu bar; the answer is an error value when it is
// not there.
void find_menu(XLOPER* answer) {
    host_call(xlfGetBar, answer, 3, make_int(kMenuBar), make_str(menu_lookup_name), make_int(0));
}

// Cells point straight at the table strings without make_str, so their length bytes must already
// come from fill_table_lengths. The global block is unlocked and freed as soon as xlfAddMenu
// returns.
void add_menu() {
    constexpr int kCells = kMenuRows * kMenuColumns;
    void* block = platform_global_alloc(kCells * sizeof(XLOPER));
    // If allocation fails, no menu is added and nothing is reported.
    if (block == nullptr) return;
    auto* cells = static_cast<XLOPER*>(platform_global_lock(block));
    for (int r = 0; r < kMenuRows; ++r) {
        for (int c = 0; c < kMenuColumns; ++c) {
            XLOPER& cell = cells[r * kMenuColumns + c];
            cell.xltype = xltypeStr;
            cell.val.str = menu_table[r][c];
        }
    }
    static XLOPER menu;
    menu.xltype = xltypeMulti;
    menu.val.array.lparray = cells;
    menu.val.array.rows = kMenuRows;
    menu.val.array.columns = kMenuColumns;
    host_call(xlfAddMenu, nullptr, 3, make_num(kMenuBar), &menu, make_str(menu_before));
    platform_global_unlock(block);
    platform_global_free(block);
}

// Shows text as an information alert.
void alert(const char* text) {
    // Byte 0 is kept for make_str's length byte. Text is copied from byte 1 and cut at 254
    // characters, so the last byte always stays zero. Example: a 300-character message becomes a
    // counted string of 254.
    char message[256];
    std::strncpy(message + 1, text, sizeof message - 2);
    message[sizeof message - 1] = '\0';
    host_call(xlcAlert, nullptr, 2, make_str(message), make_int(kAlertInformation));
}

char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Two counted strings equal in length and in every character, ignoring case.
bool same_name_ignoring_case(const char* counted_a, const char* counted_b) {
    // Comparing the length bytes first lets the loop read exactly that many characters from each
    // string. Table strings must already have their lengths filled.
    const auto length = static_cast<unsigned char>(counted_a[0]);
    if (length != static_cast<unsigned char>(counted_b[0])) return false;
    for (unsigned i = 1; i <= length; ++i) {
        if (lower_ascii(counted_a[i]) != lower_ascii(counted_b[i])) return false;
    }
    return true;
}

// The formatted message can reach 1024 characters, but alert shows at most 254 of them.
void show_help_missing() {
    char message[1024];
    platform_format(message, "Could not found the help file for Quentax.\n%s", kSupportLine);
    alert(message);
}

// The help file beside the add-in, or false when the add-in's folder and the file name would
// not fit the buffer together.
bool locate_help_file(const char* module_path) {
    // Keeps everything up to and including the last backslash, colon or slash, then appends the
    // help file name. Example: C:\addins\x.xll puts the separator at index 9, so the folder length
    // is 10 and the check is 10 + 11 + 1 = 22. With no separator, the bare name is used.
    const char* separator = nullptr;
    for (const char* c = module_path; *c != '\0'; ++c) {
        if (*c == '\\' || *c == ':' || *c == '/') separator = c;
    }
    const std::size_t folder = separator == nullptr ? 0 : static_cast<std::size_t>(separator - module_path) + 1;
    const std::size_t name = std::strlen(kHelpFileName);
    if (folder + name + 1 > kHelpPathSize) return false;
    // Clearing first leaves no trace of an earlier, longer path.
    std::memset(help_path, 0, sizeof help_path);
    std::memcpy(help_path, module_path, folder);
    std::memcpy(help_path + folder, kHelpFileName, name + 1);
    return true;
}

}  // namespace

#if !defined(_WIN32)
// Loading the library prepares the tables, as the library entry does on Windows.
__attribute__((constructor)) static void prepare_tables_at_load() { fill_table_lengths(); }
#endif

// Gets the add-in's name once and reuses it for every registration. Rows whose function pointer is
// null are registered too. The menu is added only when xlfGetBar answers with an error, and then a
// single xlFree releases both host answers. Returns 1 whatever the host returned.
extern "C" QX_EXPORT int QX_CALL xlAutoOpen() {
    static XLOPER dll_name;
    static XLOPER bar_answer;
    host_call(xlGetName, &dll_name, 0);
    for (RegistrationRow& row : registration_table) register_row(&dll_name, row);
    for (auto& command : command_table) register_command(&dll_name, command);
    find_menu(&bar_answer);
    // Masking drops the flag bits, so an answer that carries xlbitXLFree still compares as an
    // error.
    if ((bar_answer.xltype & kTypeMask) == xltypeErr) add_menu();
    host_call(xlFree, nullptr, 2, &bar_answer, &dll_name);
    return 1;
}

// Clears each registered function and command name with a one-argument xlfSetName. Deletes the
// menu only if xlfGetBar finds it. Finally asks the help viewer to quit on help_path, which stays
// all zeros until Help has located the file.
extern "C" QX_EXPORT int QX_CALL xlAutoClose() {
    for (RegistrationRow& row : registration_table) {
        host_call(xlfSetName, nullptr, 1, make_str(row.text[kFunctionText]));
    }
    for (auto& command : command_table) {
        host_call(xlfSetName, nullptr, 1, make_str(command[kCommandFunctionText]));
    }
    XLOPER bar_answer{};
    find_menu(&bar_answer);
    if ((bar_answer.xltype & kTypeMask) != xltypeErr) {
        host_call(xlfDeleteMenu, nullptr, 2, make_num(kMenuBar), make_str(menu_lookup_name));
        host_call(xlFree, nullptr, 1, &bar_answer);
    }
    platform_help(help_path, kHelpQuit);
    return 1;
}

// Registers only the first row or command whose procedure name matches, ignoring case; function
// rows are searched before commands. The answer is always the same static #VALUE! error, matched
// or not, and being static it stays valid after return.
extern "C" QX_EXPORT XLOPER* QX_CALL xlAutoRegister(XLOPER* name) {
    static XLOPER result;
    static XLOPER dll_name;
    result.xltype = xltypeErr;
    result.val.err = xlerrValue;
    // A null, non-string or textless argument is answered without any search.
    if (name == nullptr || (name->xltype & kTypeMask) != xltypeStr || name->val.str == nullptr) {
        return &result;
    }
    for (RegistrationRow& row : registration_table) {
        if (same_name_ignoring_case(name->val.str, row.text[kProcedure])) {
            host_call(xlGetName, &dll_name, 0);
            register_row(&dll_name, row);
            host_call(xlFree, nullptr, 1, &dll_name);
            return &result;
        }
    }
    for (auto& command : command_table) {
        if (same_name_ignoring_case(name->val.str, command[kCommandProcedure])) {
            host_call(xlGetName, &dll_name, 0);
            register_command(&dll_name, command);
            host_call(xlFree, nullptr, 1, &dll_name);
            return &result;
        }
    }
    return &result;
}

extern "C" QX_EXPORT int QX_CALL xlAutoAdd() {
    char message[1024];
    platform_format(message, "Adding QUENTAX.XLL\n built on %s at %s \n%s", kBuildDate, kBuildTime,
                    kSupportLine);
    alert(message);
    return 1;
}

extern "C" QX_EXPORT int QX_CALL xlAutoRemove() {
    alert("Removing QUENTAX.XLL ");
    return 1;
}

// Coerces action through the host and returns the long name only for integer 1; any other value,
// or a failed coercion, gets #VALUE!. Both values are static so the returned pointer outlives the
// call.
extern "C" QX_EXPORT XLOPER* QX_CALL xlAddInManagerInfo(XLOPER* action) {
    static XLOPER action_code;
    static XLOPER info;
    // Resetting to nil stops an earlier call's 1 from surviving a coercion that fails and leaves
    // the answer untouched.
    action_code.xltype = xltypeNil;
    host_call(xlCoerce, &action_code, 2, action, make_int(xltypeInt));
    if ((action_code.xltype & kTypeMask) == xltypeInt && action_code.val.w == 1) {
        info.xltype = xltypeStr;
        info.val.str = addin_long_name;
    } else {
        info.xltype = xltypeErr;
        info.val.err = xlerrValue;
    }
    return &info;
}

// Finds this module's own path by its file name and builds the help file path beside it. It then
// opens the viewer's finder, or shows the missing-file alert if any step fails. The buffer is one
// byte larger than the size passed, so it ends in a zero even when filled.
extern "C" QX_EXPORT int QX_CALL QUENTAX_Help() {
    char module_path[kHelpPathSize + 1] = {};
    const unsigned length = platform_module_path(kAddinFileName, module_path, kHelpPathSize);
    if (length == 0 || length >= kHelpPathSize || !locate_help_file(module_path)) {
        show_help_missing();
        return 1;
    }
    platform_help(help_path, kHelpFinder);
    return 1;
}

// Looks up each procedure's register id under the add-in's name and unregisters it. Then it frees
// the name and runs xlAutoClose, returning its result.
extern "C" QX_EXPORT int QX_CALL QUENTAX_Exit() {
    XLOPER dll_name{};
    host_call(xlGetName, &dll_name, 0);
    auto unregister = [&](char* procedure) {
        XLOPER id{};
        host_call(xlfRegisterId, &id, 2, &dll_name, make_str(procedure));
        host_call(xlfUnregister, nullptr, 1, &id);
    };
    for (RegistrationRow& row : registration_table) unregister(row.text[kProcedure]);
    for (auto& command : command_table) unregister(command[kCommandProcedure]);
    host_call(xlFree, nullptr, 1, &dll_name);
    return xlAutoClose();
}
