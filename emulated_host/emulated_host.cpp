/*
 * Emulates the spreadsheet host for one add-in library: it loads the library, runs its xlAutoOpen
 * export, and answers the add-in's callbacks, which all reach the active host through a single
 * global pointer and then `dispatch`. Registrations live in a vector, with a lowercase name map
 * holding indexes into it; `unregister` rebuilds that map because erasing shifts the indexes.
 * Memory handed to the add-in by coercion or `get_name` is recorded in `handed_out_`, and
 * `free_values` releases only recorded blocks. Worksheet exports are called through a table of
 * callers, one per arity from 0 to 30. Menu bars are kept per bar number, seeded on construction.
 */
#include "emulated_host/emulated_host.h"

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "emulated_host/host_values.h"

namespace {

// The host that every add-in callback reaches: the most recently constructed one, until its
// destructor runs. While it is null, callbacks answer xlretFailed and the module lookups answer
// nothing.
EmulatedHost* g_active_host = nullptr;

// The same limit `dispatch` applies to callback counts; the caller table covers every arity from 0
// up to and including it.
constexpr int kMaxArity = 30;

// Calls an export taking N host value pointers, with the add-in's calling convention.
template <std::size_t... I>
XLOPER* call_with(void* function, XLOPER* const* args, std::index_sequence<I...>) {
    using Export = XLOPER* (QX_CALL*)(decltype((void)I, static_cast<XLOPER*>(nullptr))...);
    // `(void)I` discards each index, so the pack becomes N parameters that are all XLOPER*; args
    // must hold at least N pointers.
    return reinterpret_cast<Export>(function)(args[I]...);
}

using Caller = XLOPER* (*)(void*, XLOPER* const*);

// Entry N of the array calls its export with N arguments, e.g. entry 3 calls f(a[0], a[1], a[2]);
// capture-free lambdas convert to the plain Caller pointer.
template <std::size_t... N>
constexpr std::array<Caller, sizeof...(N)> callers(std::index_sequence<N...>) {
    return {[](void* f, XLOPER* const* a) { return call_with(f, a, std::make_index_sequence<N>()); }...};
}

// Built at compile time with kMaxArity + 1 entries, so any arity in 0..kMaxArity is a valid index.
constexpr auto kCallers = callers(std::make_index_sequence<kMaxArity + 1>());

// Each char is cast to unsigned char before tolower, because passing a negative char value is
// undefined.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A null pointer and any non-string value both yield an empty string, so callers cannot tell a
// missing argument from an empty text.
std::string string_arg(const XLOPER* x) {
    if (x == nullptr || (x->xltype & kTypeMask) != xltypeStr) return {};
    return text_of(x->val.str);
}

}  // namespace

namespace {

// The single callback entry for all platforms; the function code, result and argument array pass
// through unchanged to the active host.
int QX_CALL forward_to_active_host(int function, XLOPER* result, int count, XLOPER* opers[]) {
    if (g_active_host == nullptr) return xlretFailed;
    return g_active_host->dispatch(function, result, count, opers);
}

}  // namespace

#if defined(_WIN32)
// On Windows the add-in imports the callback from XLCALL32.DLL, which forwards it here.
extern "C" __declspec(dllimport) void xlcall32_set_handler(int(QX_CALL*)(int, XLOPER*, int, XLOPER**));

namespace {

// The library handle is an HMODULE carried as void*, so the rest of the file stays
// platform-neutral.
void* open_library(const std::string& path) { return reinterpret_cast<void*>(LoadLibraryA(path.c_str())); }
void* library_symbol(void* library, const std::string& name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name.c_str()));
}
void close_library(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }
std::string library_error() { return "LoadLibrary failed with error " + std::to_string(GetLastError()); }
// Hands the forwarding function to the XLCALL32 shim, which relays every callback the add-in
// imports from it.
void install_callback() { xlcall32_set_handler(&forward_to_active_host); }

}  // namespace
#else
// Elsewhere the add-in leaves the callback undefined and the loading process provides it.
extern "C" QX_EXPORT int QX_CALL Excel4v(int function, XLOPER* result, int count, XLOPER* opers[]) {
    // The add-in's undefined callback symbol binds to this export of the loading process when the
    // library is opened.
    return forward_to_active_host(function, result, count, opers);
}

namespace {

// RTLD_NOW resolves every symbol at load time, so an unresolved import makes the load fail here
// rather than at first use; RTLD_LOCAL keeps the add-in's symbols out of later lookups by other
// libraries.
void* open_library(const std::string& path) { return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); }
void* library_symbol(void* library, const std::string& name) { return dlsym(library, name.c_str()); }
void close_library(void* library) { dlclose(library); }
std::string library_error() {
    // dlerror answers null when no error has been recorded, hence the fallback text.
    const char* why = dlerror();
    return why != nullptr ? why : "cannot load the library";
}
void install_callback() {}

}  // namespace

// The system services the add-in asks for by name: the help viewer and the module path.
extern "C" QX_EXPORT int WinHelpA(void*, const char* file, unsigned command, unsigned long) {
    // A null file is recorded as an empty string; the call always reports success with 1.
    if (g_active_host != nullptr) g_active_host->record_help(file == nullptr ? "" : file, command);
    return 1;
}

namespace {

// Splits on both kinds of separator, so "C:\\a/b.xll" gives "b.xll"; a path without one is
// returned whole.
std::string file_part(const std::string& path) {
    const std::size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

}  // namespace

// The host object itself serves as the module handle: a name matches when it equals the file part
// of the add-in's path, ignoring case, so "ADD.XLL" finds "/x/add.xll". GetModuleFileNameA accepts
// only that handle.
extern "C" QX_EXPORT void* GetModuleHandleA(const char* name) {
    if (g_active_host == nullptr || name == nullptr) return nullptr;
    const std::string& path = g_active_host->module_path();
    return !path.empty() && lower(file_part(path)) == lower(name) ? g_active_host : nullptr;
}

// Copies at most size - 1 characters and always terminates. With a 10-character path and size 5,
// four characters are copied and 5 is returned to signal truncation; with size 20 the full path is
// copied and 10 is returned.
extern "C" QX_EXPORT unsigned GetModuleFileNameA(void* module, char* buffer, unsigned size) {
    if (g_active_host == nullptr || module != g_active_host || size == 0) return 0;
    const std::string& path = g_active_host->module_path();
    const std::size_t n = std::min<std::size_t>(path.size(), size - 1);
    std::memcpy(buffer, path.data(), n);
    buffer[n] = '\0';
    return n < path.size() ? size : static_cast<unsigned>(n);
}
#endif

// Constructing a host makes it the active one, replacing any earlier host. Bar 10 starts with
// three menus, so a menu lookup on it finds "&Help" at position 3.
EmulatedHost::EmulatedHost() {
    g_active_host = this;
    install_callback();
    for (const char* name : {"&File", "&Edit", "&Help"}) bars_[10].push_back({name, {}});
}

// The global is cleared only if it still points here, so destroying an older host leaves a newer
// active host in place.
EmulatedHost::~EmulatedHost() {
    unload_addin();
    if (g_active_host == this) g_active_host = nullptr;
}

// Any loaded add-in is unloaded first. On failure, error holds the loader's message and no add-in
// remains loaded.
bool EmulatedHost::load_addin(const std::string& path, std::string& error) {
    unload_addin();
    addin_ = open_library(path);
    if (addin_ == nullptr) {
        error = library_error();
        return false;
    }
    addin_path_ = path;
    module_path_ = path;
    // xlAutoOpen is optional, and its return value is ignored. The registrations it makes reach
    // this host only if this host is the active one.
    if (auto open = reinterpret_cast<int(QX_CALL*)()>(addin_symbol("xlAutoOpen"))) open();
    return true;
}

// Closes the library before dropping registrations, whose entry pointers would point into it. The
// module path, menu bars, alerts, call log and handed-out set survive, and so does next_id_, so
// ids keep rising across reloads.
void EmulatedHost::unload_addin() {
    if (addin_ != nullptr) close_library(addin_);
    addin_ = nullptr;
    addin_path_.clear();
    registrations_.clear();
    functions_by_name_.clear();
    defined_names_.clear();
}

// Answers null when no library is loaded, which makes every lookup through it fail softly.
void* EmulatedHost::addin_symbol(const std::string& name) const {
    return addin_ == nullptr ? nullptr : library_symbol(addin_, name);
}

// Matches case-insensitively, and only finds registrations with macro type "1", since only those
// enter the name map. The returned pointer refers into the vector, so a later registration can
// invalidate it.
const Registration* EmulatedHost::find_function(const std::string& name) const {
    const auto it = functions_by_name_.find(lower(name));
    return it == functions_by_name_.end() ? nullptr : &registrations_[it->second];
}

// Answers null without calling anything when there is no entry, when the arity is negative or
// above kMaxArity, or when args does not have exactly that many pointers.
XLOPER* EmulatedHost::call(const Registration& function, const std::vector<XLOPER*>& args) {
    const int arity = function.arity();
    if (function.entry == nullptr || arity < 0 || arity > kMaxArity ||
        static_cast<int>(args.size()) != arity) {
        return nullptr;
    }
    return kCallers[arity](function.entry, args.data());
}

int EmulatedHost::dispatch(int function, XLOPER* result, int count, XLOPER** args) {
    // Malformed calls return before logging, so the call log and the null-argument count cover
    // only well-formed requests.
    if (count < 0 || count > 30 || (count > 0 && args == nullptr)) return xlretInvCount;
    log_call(function, count, args);
    // Every logged call reaches this switch; function codes it does not handle answer
    // xlretInvXlfn.
    switch (function) {
        case xlCoerce: return coerce(result, count, args);
        case xlFree: return free_values(count, args);
        case xlfRegister: return register_function(result, count, args);
        case xlGetName: return get_name(result);
        case xlfRegisterId: return register_id(result, count, args);
        case xlfUnregister: return unregister(count, args);
        case xlfSetName: return set_name(count, args);
        case xlfGetBar: return get_bar(result, count, args);
        case xlfAddMenu: return add_menu(result, count, args);
        case xlfDeleteMenu: return delete_menu(result, count, args);
        case xlcAlert: return show_alert(count, args);
        default: return xlretInvXlfn;
    }
}

// Renders each argument as text for the call log. Null arguments are also counted in
// null_arguments_. Any type without its own case, references included, is logged as "ref".
void EmulatedHost::log_call(int function, int count, XLOPER** args) {
    HostCall call{function, {}};
    for (int i = 0; i < count; ++i) {
        const XLOPER* x = args[i];
        if (x == nullptr) {
            ++null_arguments_;
            call.args.push_back("null");
            continue;
        }
        switch (x->xltype & kTypeMask) {
            case xltypeNum: {
                char text[32];
                // %.17g round-trips every double, e.g. 0.1 logs as "0.10000000000000001".
                std::snprintf(text, sizeof text, "%.17g", x->val.num);
                call.args.push_back(text);
                break;
            }
            case xltypeStr: call.args.push_back("\"" + text_of(x->val.str) + "\""); break;
            case xltypeInt: call.args.push_back("int:" + std::to_string(x->val.w)); break;
            case xltypeBool: call.args.push_back(x->val.xbool ? "TRUE" : "FALSE"); break;
            case xltypeErr: call.args.push_back("#" + std::to_string(x->val.err)); break;
            case xltypeMulti:
                call.args.push_back("{" + std::to_string(x->val.array.rows) + " x " +
                                    std::to_string(x->val.array.columns) + "}");
                break;
            case xltypeMissing: call.args.push_back("missing"); break;
            case xltypeNil: call.args.push_back("nil"); break;
            default: call.args.push_back("ref"); break;
        }
    }
    call_log_.push_back(std::move(call));
}

// Answers -1 when the export is absent, the same value an export could return itself.
int EmulatedHost::run_entry(const std::string& name) {
    auto entry = reinterpret_cast<int(QX_CALL*)()>(addin_symbol(name));
    return entry == nullptr ? -1 : entry();
}

XLOPER* EmulatedHost::run_entry(const std::string& name, XLOPER* argument) {
    auto entry = reinterpret_cast<XLOPER*(QX_CALL*)(XLOPER*)>(addin_symbol(name));
    return entry == nullptr ? nullptr : entry(argument);
}

// The procedure name is the second argument. A known procedure, matched ignoring case, returns its
// existing id. An unknown one that the add-in exports is registered with the optional type text
// and a new id, without entering the name map or the defined names.
int EmulatedHost::register_id(XLOPER* result, int count, XLOPER** args) {
    if (count < 2 || result == nullptr) return xlretInvCount;
    const std::string procedure = string_arg(args[1]);
    for (const Registration& r : registrations_) {
        if (lower(r.procedure) == lower(procedure)) {
            result->xltype = xltypeNum;
            result->val.num = r.id;
            return xlretSuccess;
        }
    }
    // The real host registers a procedure it does not know yet, if the add-in exports it.
    Registration r;
    r.procedure = procedure;
    r.type_text = count > 2 ? string_arg(args[2]) : "";
    r.entry = addin_symbol(procedure);
    // An unexported procedure is reported in the result as #VALUE!, yet the callback itself still
    // succeeds.
    if (r.entry == nullptr) {
        result->xltype = xltypeErr;
        result->val.err = xlerrValue;
        return xlretSuccess;
    }
    r.id = next_id_++;
    result->xltype = xltypeNum;
    result->val.num = r.id;
    registrations_.push_back(std::move(r));
    return xlretSuccess;
}

int EmulatedHost::unregister(int count, XLOPER** args) {
    // A missing or non-number id is treated as unknown and silently succeeds, as does an id that
    // matches nothing.
    if (count < 1 || args[0] == nullptr || (args[0]->xltype & kTypeMask) != xltypeNum) {
        return xlretSuccess;  // nothing registered under that id
    }
    const double id = args[0]->val.num;
    for (std::size_t i = 0; i < registrations_.size(); ++i) {
        if (registrations_[i].id != id) continue;
        registrations_.erase(registrations_.begin() + static_cast<std::ptrdiff_t>(i));
        // Erasing shifts later indexes, so the map is rebuilt from scratch. With A, B, C at 0, 1,
        // 2, removing B maps C to 1. Only the first registration carrying the id is removed.
        functions_by_name_.clear();
        for (std::size_t j = 0; j < registrations_.size(); ++j) {
            if (registrations_[j].macro_type == "1") {
                functions_by_name_[lower(registrations_[j].function_text)] = j;
            }
        }
        break;
    }
    return xlretSuccess;
}

int EmulatedHost::set_name(int count, XLOPER** args) {
    // With the name alone, the host deletes it.
    if (count == 1) defined_names_.erase(string_arg(args[0]));
    return xlretSuccess;
}

namespace {

// Menu names match as the host matches them: ignoring case and the '&' of an accelerator key.
std::string menu_key(const std::string& name) {
    // Both "&File" and "file" reduce to "file".
    std::string key;
    for (char c : name) {
        if (c != '&') key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return key;
}

// Numbers are truncated toward zero, so 10.9 gives 10. Null and every other type give -1, which
// callers then use as a bar number or an alert type.
int number_arg(const XLOPER* x) {
    if (x == nullptr) return -1;
    switch (x->xltype & kTypeMask) {
        case xltypeNum: return static_cast<int>(x->val.num);
        case xltypeInt: return x->val.w;
        default: return -1;
    }
}

// Both setters ignore a null result, so callbacks that pass no result still succeed.
void set_error(XLOPER* result, uint16_t code) {
    if (result == nullptr) return;
    result->xltype = xltypeErr;
    result->val.err = code;
}

void set_number(XLOPER* result, double value) {
    if (result == nullptr) return;
    result->xltype = xltypeNum;
    result->val.num = value;
}

}  // namespace

std::vector<EmulatedHost::Menu>::iterator EmulatedHost::find_menu(int bar, const std::string& name) {
    // operator[] creates an empty bar for an unknown number, so comparing against bars_[bar].end()
    // is always valid afterwards. The first menu whose key matches wins.
    std::vector<Menu>& menus = bars_[bar];
    for (auto it = menus.begin(); it != menus.end(); ++it) {
        if (menu_key(it->name) == menu_key(name)) return it;
    }
    return menus.end();
}

std::vector<std::string> EmulatedHost::menus(int bar) const {
    std::vector<std::string> names;
    // find is used so this const query never creates a bar.
    const auto it = bars_.find(bar);
    if (it != bars_.end()) {
        for (const Menu& m : it->second) names.push_back(m.name);
    }
    return names;
}

std::vector<std::vector<std::string>> EmulatedHost::menu_items(int bar, const std::string& menu) const {
    const auto it = bars_.find(bar);
    if (it == bars_.end()) return {};
    for (const Menu& m : it->second) {
        // Returns a copy of the items of the first matching menu; an unknown bar or menu gives an
        // empty list.
        if (menu_key(m.name) == menu_key(menu)) return m.items;
    }
    return {};
}

void EmulatedHost::remove_menu(int bar, const std::string& menu) {
    const auto it = find_menu(bar, menu);
    if (it != bars_[bar].end()) bars_[bar].erase(it);
}

// Answers the 1-based position of the named menu on the bar, e.g. "help" gives 3 on the seeded bar
// 10, or #N/A when absent. A non-numeric bar argument looks up bar -1.
int EmulatedHost::get_bar(XLOPER* result, int count, XLOPER** args) {
    if (count < 2) return xlretInvCount;
    const int bar = number_arg(args[0]);
    const auto it = find_menu(bar, string_arg(args[1]));
    if (it == bars_[bar].end()) {
        set_error(result, xlerrNA);
    } else {
        set_number(result, static_cast<double>(it - bars_[bar].begin() + 1));
    }
    return xlretSuccess;
}

// Rows after the first of the description array become items, each row kept as strings, with
// non-string cells turned into empty text; only the first cell of the first row is used, as the
// menu name. A zero-row array adds a nameless, empty menu.
int EmulatedHost::add_menu(XLOPER* result, int count, XLOPER** args) {
    if (count < 2 || args[1] == nullptr || (args[1]->xltype & kTypeMask) != xltypeMulti) {
        set_error(result, xlerrValue);
        return xlretSuccess;
    }
    const int bar = number_arg(args[0]);
    const XLOPER& description = *args[1];
    const int rows = description.val.array.rows, columns = description.val.array.columns;
    Menu menu;
    for (int r = 0; r < rows; ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < columns; ++c) row.push_back(string_arg(&description.val.array.lparray[r * columns + c]));
        if (r == 0) {
            menu.name = row.empty() ? "" : row[0];
        } else {
            menu.items.push_back(std::move(row));
        }
    }
    std::vector<Menu>& menus = bars_[bar];
    // A third argument names the menu to insert before; when it is absent or not found, the menu
    // is appended. Inserting before "&Help" on the seeded bar answers 3 and moves Help to 4.
    auto position = count > 2 ? find_menu(bar, string_arg(args[2])) : menus.end();
    position = menus.insert(position, std::move(menu));
    set_number(result, static_cast<double>(position - menus.begin() + 1));
    return xlretSuccess;
}

// Answers TRUE after deleting the first matching menu, or #N/A when there is none.
int EmulatedHost::delete_menu(XLOPER* result, int count, XLOPER** args) {
    if (count < 2) return xlretInvCount;
    const int bar = number_arg(args[0]);
    const auto it = find_menu(bar, string_arg(args[1]));
    if (it == bars_[bar].end()) {
        set_error(result, xlerrNA);
    } else {
        bars_[bar].erase(it);
        if (result != nullptr) {
            result->xltype = xltypeBool;
            result->val.xbool = 1;
        }
    }
    return xlretSuccess;
}

int EmulatedHost::show_alert(int count, XLOPER** args) {
    if (count < 1) return xlretInvCount;
    // The alert type defaults to 2 when not given; a non-numeric type records -1.
    alerts_.emplace_back(string_arg(args[0]), count > 1 ? number_arg(args[1]) : 2);
    return xlretSuccess;
}

// Allocates with new[] and copies the terminator as well; release frees such strings with
// delete[].
char* EmulatedHost::new_string(const std::string& text) {
    const std::string c = counted(text);
    char* s = new char[c.size() + 1];
    std::memcpy(s, c.c_str(), c.size() + 1);
    return s;
}

// Strings get a fresh allocation that the returned value owns; every kind other than number,
// string, boolean or error becomes nil.
XLOPER EmulatedHost::cell_value(const Cell& cell) {
    XLOPER x{};
    switch (cell.kind) {
        case Cell::kNumber: x.xltype = xltypeNum; x.val.num = cell.number; break;
        case Cell::kString: x.xltype = xltypeStr; x.val.str = new_string(cell.text); break;
        case Cell::kBoolean: x.xltype = xltypeBool; x.val.xbool = cell.boolean; break;
        case Cell::kError: x.xltype = xltypeErr; x.val.err = cell.error; break;
        default: x.xltype = xltypeNil; break;
    }
    return x;
}

// Accepts a single-cell-range reference or a multi-area reference with exactly one area; anything
// else answers false.
bool EmulatedHost::cell_rectangle(const XLOPER& ref, XLREF& rect) const {
    const uint16_t type = ref.xltype & kTypeMask;
    if (type == xltypeSRef) {
        rect = ref.val.sref.ref;
        return true;
    }
    if (type == xltypeRef && ref.val.mref.lpmref != nullptr && ref.val.mref.lpmref->count == 1) {
        rect = ref.val.mref.lpmref->reftbl[0];
        return true;
    }
    return false;
}

// Recurses into array elements so their strings are freed before the array block; other types own
// no memory here.
void EmulatedHost::release(const XLOPER& value) {
    const uint16_t type = value.xltype & kTypeMask;
    if (type == xltypeStr) {
        delete[] value.val.str;
    } else if (type == xltypeMulti) {
        const int n = value.val.array.rows * value.val.array.columns;
        for (int i = 0; i < n; ++i) release(value.val.array.lparray[i]);
        delete[] value.val.array.lparray;
    }
}

int EmulatedHost::coerce(XLOPER* result, int count, XLOPER** args) {
    // A nonzero forced answer is returned before any argument checks, and the result is left
    // untouched.
    if (forced_coerce_answer_ != 0) return forced_coerce_answer_;
    if (count != 2 || result == nullptr || args[0] == nullptr || args[1] == nullptr) {
        return xlretInvCount;
    }
    const XLOPER& source = *args[0];
    const XLOPER& target = *args[1];
    // The target type arrives as an integer or a number; any other kind gives 0, which the code
    // then treats as an unsupported target.
    const int wanted = (target.xltype & kTypeMask) == xltypeInt ? target.val.w
                       : (target.xltype & kTypeMask) == xltypeNum
                           ? static_cast<int>(target.val.num)
                           : 0;
    const uint16_t type = source.xltype & kTypeMask;

    if (wanted == xltypeInt) {
        double number;
        if (type == xltypeNum) {
            number = source.val.num;
        } else if (type == xltypeInt) {
            number = source.val.w;
        } else if (type == xltypeStr) {
            const std::string text = text_of(source.val.str);
            char* end = nullptr;
            // The whole text must parse: "12" gives 12, while "12x" and "" are refused.
            number = std::strtod(text.c_str(), &end);
            if (text.empty() || end != text.c_str() + text.size()) return xlretInvXloper;
        } else {
            return xlretInvXloper;
        }
        // The negated comparison also refuses NaN. The cast truncates toward zero, so -3.7 gives
        // -3, and the accepted range is -32767 to 32767.
        if (!(std::fabs(number) < 32768.0)) return xlretInvXloper;
        result->xltype = xltypeInt;
        result->val.w = static_cast<int16_t>(number);
        return xlretSuccess;
    }
    if (wanted != xltypeMulti) return xlretInvXloper;

    int rows = 1, columns = 1;
    XLOPER* elements = nullptr;
    XLREF rect;
    if (type == xltypeSRef || type == xltypeRef) {
        if (!cell_rectangle(source, rect)) return xlretInvXloper;
        // A range from row 2 to row 4 gives 3 rows; columns are counted the same way.
        rows = rect.rwLast - rect.rwFirst + 1;
        columns = rect.colLast - rect.colFirst + 1;
        // Every cell is checked for being uncalculated before anything is allocated, so returning
        // early leaks nothing.
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                const auto it = cells_.find({rect.rwFirst + r, rect.colFirst + c});
                if (it != cells_.end() && it->second.kind == Cell::kUncalculated) {
                    // The real host answers a reference to a cell it has not calculated yet
                    // with 64, and the caller releases the (empty) answer.
                    result->xltype = xltypeNil;
                    return xlretUncalced;
                }
            }
        }
        elements = new XLOPER[static_cast<std::size_t>(rows) * columns];
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                const auto it = cells_.find({rect.rwFirst + r, rect.colFirst + c});
                // Cells never set read as a default Cell.
                elements[r * columns + c] = cell_value(it == cells_.end() ? Cell{} : it->second);
            }
        }
    } else if (type == xltypeMulti) {
        rows = source.val.array.rows;
        columns = source.val.array.columns;
        elements = new XLOPER[static_cast<std::size_t>(rows) * columns];
        // Elements are copied, and each string gets its own allocation, so the answer owns its
        // strings independently of the source.
        for (int i = 0; i < rows * columns; ++i) {
            const XLOPER& e = source.val.array.lparray[i];
            elements[i] = e;
            if ((e.xltype & kTypeMask) == xltypeStr) {
                elements[i].val.str = new_string(text_of(e.val.str));
            }
        }
    } else {
        // A scalar becomes a 1 x 1 array, with a missing value turned into nil.
        elements = new XLOPER[1];
        elements[0] = source;
        if (type == xltypeStr) elements[0].val.str = new_string(text_of(source.val.str));
        if (type == xltypeMissing) elements[0].xltype = xltypeNil;
    }
    result->xltype = xltypeMulti;
    result->val.array.lparray = elements;
    result->val.array.rows = static_cast<uint16_t>(rows);
    result->val.array.columns = static_cast<uint16_t>(columns);
    // Only the array block is recorded; the strings inside it are freed through release when that
    // block is freed.
    handed_out_.insert(elements);
    return xlretSuccess;
}

// Frees only blocks recorded in handed_out_; any other block is counted in bad_frees_ and left
// untouched. A freed value is set to nil, so freeing it again finds no block and is skipped
// without counting.
int EmulatedHost::free_values(int count, XLOPER** args) {
    for (int i = 0; i < count; ++i) {
        XLOPER* value = args[i];
        if (value == nullptr) continue;
        const uint16_t type = value->xltype & kTypeMask;
        const void* block = type == xltypeMulti ? static_cast<const void*>(value->val.array.lparray)
                            : type == xltypeStr ? static_cast<const void*>(value->val.str)
                                                : nullptr;
        if (block == nullptr) continue;  // nothing was handed out behind a number or an empty value
        if (handed_out_.erase(block) == 0) {
            ++bad_frees_;
            continue;
        }
        release(*value);
        value->xltype = xltypeNil;
    }
    return xlretSuccess;
}

int EmulatedHost::register_function(XLOPER* result, int count, XLOPER** args) {
    // The first argument is never read. Arguments 1 to 9 fill the nine named fields in order, and
    // any further ones become argument help: with 12 arguments, arguments 10 and 11 give two help
    // entries.
    if (count < 4) return xlretInvCount;
    Registration r;
    std::string* fields[] = {&r.procedure, &r.type_text, &r.function_text, &r.argument_text,
                             &r.macro_type, &r.category, &r.shortcut, &r.help_topic,
                             &r.function_help};
    for (int i = 1; i < count; ++i) {
        if (i - 1 < 9) {
            *fields[i - 1] = string_arg(args[i]);
        } else {
            r.argument_help.push_back(string_arg(args[i]));
        }
    }
    // Like the real host, refuse a procedure the add-in does not export.
    r.entry = addin_symbol(r.procedure);
    // An unexported procedure consumes no id, adds no defined name and is not stored.
    const bool exported = r.entry != nullptr;
    if (exported) {
        r.id = next_id_++;
        defined_names_.insert(r.function_text);
    }
    if (result != nullptr) {
        if (exported) {
            result->xltype = xltypeNum;
            result->val.num = r.id;
        } else {
            result->xltype = xltypeErr;
            result->val.err = xlerrValue;
        }
    }
    if (exported) {
        // Registering a procedure again replaces what the host knew of it.
        std::size_t slot = registrations_.size();
        for (std::size_t i = 0; i < registrations_.size(); ++i) {
            if (registrations_[i].procedure == r.procedure) slot = i;
        }
        if (r.macro_type == "1") functions_by_name_[lower(r.function_text)] = slot;
        if (slot == registrations_.size()) {
            registrations_.push_back(std::move(r));
        } else {
            registrations_[slot] = std::move(r);
        }
    }
    return xlretSuccess;
}

// Answers the add-in's path as a fresh string, empty when nothing is loaded, recorded so that
// xlFree can release it.
int EmulatedHost::get_name(XLOPER* result) {
    if (result == nullptr) return xlretInvXloper;
    result->xltype = xltypeStr;
    result->val.str = new_string(addin_path_);
    handed_out_.insert(result->val.str);
    return xlretSuccess;
}
