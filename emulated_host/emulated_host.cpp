#include "emulated_host/emulated_host.h"

#include <dlfcn.h>

#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <utility>

#include "emulated_host/host_values.h"

namespace {

EmulatedHost* g_active_host = nullptr;

constexpr int kMaxArity = 30;

// Calls an export taking N host value pointers, with the add-in's calling convention.
template <std::size_t... I>
XLOPER* call_with(void* function, XLOPER* const* args, std::index_sequence<I...>) {
    using Export = XLOPER* (QX_CALL*)(decltype((void)I, static_cast<XLOPER*>(nullptr))...);
    return reinterpret_cast<Export>(function)(args[I]...);
}

using Caller = XLOPER* (*)(void*, XLOPER* const*);

template <std::size_t... N>
constexpr std::array<Caller, sizeof...(N)> callers(std::index_sequence<N...>) {
    return {[](void* f, XLOPER* const* a) { return call_with(f, a, std::make_index_sequence<N>()); }...};
}

constexpr auto kCallers = callers(std::make_index_sequence<kMaxArity + 1>());

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string string_arg(const XLOPER* x) {
    if (x == nullptr || (x->xltype & kTypeMask) != xltypeStr) return {};
    return text_of(x->val.str);
}

}  // namespace

extern "C" QX_EXPORT int QX_CALL Excel4v(int function, XLOPER* result, int count, XLOPER* opers[]) {
    if (g_active_host == nullptr) return xlretFailed;
    return g_active_host->dispatch(function, result, count, opers);
}

EmulatedHost::EmulatedHost() { g_active_host = this; }

EmulatedHost::~EmulatedHost() {
    unload_addin();
    if (g_active_host == this) g_active_host = nullptr;
}

bool EmulatedHost::load_addin(const std::string& path, std::string& error) {
    unload_addin();
    addin_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (addin_ == nullptr) {
        const char* why = dlerror();
        error = why != nullptr ? why : "cannot load " + path;
        return false;
    }
    addin_path_ = path;
    if (auto open = reinterpret_cast<int(QX_CALL*)()>(addin_symbol("xlAutoOpen"))) open();
    return true;
}

void EmulatedHost::unload_addin() {
    if (addin_ != nullptr) dlclose(addin_);
    addin_ = nullptr;
    addin_path_.clear();
    registrations_.clear();
    functions_by_name_.clear();
}

void* EmulatedHost::addin_symbol(const std::string& name) const {
    return addin_ == nullptr ? nullptr : dlsym(addin_, name.c_str());
}

const Registration* EmulatedHost::find_function(const std::string& name) const {
    const auto it = functions_by_name_.find(lower(name));
    return it == functions_by_name_.end() ? nullptr : &registrations_[it->second];
}

XLOPER* EmulatedHost::call(const Registration& function, const std::vector<XLOPER*>& args) {
    const int arity = function.arity();
    if (function.entry == nullptr || arity < 0 || arity > kMaxArity ||
        static_cast<int>(args.size()) != arity) {
        return nullptr;
    }
    return kCallers[arity](function.entry, args.data());
}

int EmulatedHost::dispatch(int function, XLOPER* result, int count, XLOPER** args) {
    switch (function) {
        case xlCoerce: return coerce(result, count, args);
        case xlFree: return free_values(count, args);
        case xlfRegister: return register_function(result, count, args);
        case xlGetName: return get_name(result);
        default: return xlretInvXlfn;
    }
}

char* EmulatedHost::new_string(const std::string& text) {
    const std::string c = counted(text);
    char* s = new char[c.size() + 1];
    std::memcpy(s, c.c_str(), c.size() + 1);
    return s;
}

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
    if (forced_coerce_answer_ != 0) return forced_coerce_answer_;
    if (count != 2 || result == nullptr || args[0] == nullptr || args[1] == nullptr) {
        return xlretInvCount;
    }
    const XLOPER& source = *args[0];
    const XLOPER& target = *args[1];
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
            number = std::strtod(text.c_str(), &end);
            if (text.empty() || end != text.c_str() + text.size()) return xlretInvXloper;
        } else {
            return xlretInvXloper;
        }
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
        rows = rect.rwLast - rect.rwFirst + 1;
        columns = rect.colLast - rect.colFirst + 1;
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
                elements[r * columns + c] = cell_value(it == cells_.end() ? Cell{} : it->second);
            }
        }
    } else if (type == xltypeMulti) {
        rows = source.val.array.rows;
        columns = source.val.array.columns;
        elements = new XLOPER[static_cast<std::size_t>(rows) * columns];
        for (int i = 0; i < rows * columns; ++i) {
            const XLOPER& e = source.val.array.lparray[i];
            elements[i] = e;
            if ((e.xltype & kTypeMask) == xltypeStr) {
                elements[i].val.str = new_string(text_of(e.val.str));
            }
        }
    } else {
        elements = new XLOPER[1];
        elements[0] = source;
        if (type == xltypeStr) elements[0].val.str = new_string(text_of(source.val.str));
        if (type == xltypeMissing) elements[0].xltype = xltypeNil;
    }
    result->xltype = xltypeMulti;
    result->val.array.lparray = elements;
    result->val.array.rows = static_cast<uint16_t>(rows);
    result->val.array.columns = static_cast<uint16_t>(columns);
    handed_out_.insert(elements);
    return xlretSuccess;
}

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
    const bool exported = r.entry != nullptr;
    if (result != nullptr) {
        if (exported) {
            result->xltype = xltypeNum;
            result->val.num = static_cast<double>(registrations_.size() + 1);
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

int EmulatedHost::get_name(XLOPER* result) {
    if (result == nullptr) return xlretInvXloper;
    result->xltype = xltypeStr;
    result->val.str = new_string(addin_path_);
    handed_out_.insert(result->val.str);
    return xlretSuccess;
}
