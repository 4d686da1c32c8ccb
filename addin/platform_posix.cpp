// The platform services where the add-in is not on Windows. A host process that plays the
// system's part (the emulated spreadsheet host does) exports WinHelpA, GetModuleHandleA and
// GetModuleFileNameA, and the add-in uses them; otherwise the help request is dropped and the
// module path comes from the dynamic loader.
#if !defined(_WIN32)
#include <dlfcn.h>
#include <strings.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "addin/platform.h"

namespace {

using HelpFunction = int (*)(void*, const char*, unsigned, unsigned long);
using ModuleHandleFunction = void* (*)(const char*);
using ModuleFileNameFunction = unsigned (*)(void*, char*, unsigned);

template <class F>
F host_service(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

constexpr unsigned kFormatLimit = 1024;

}  // namespace

unsigned platform_text_length(const char* text) { return static_cast<unsigned>(std::strlen(text)); }

void platform_help(const char* help_file, unsigned command) {
    if (auto help = host_service<HelpFunction>("WinHelpA")) help(nullptr, help_file, command, 0);
}

unsigned platform_module_path(const char* module_name, char* buffer, unsigned size) {
    if (size == 0) return 0;
    auto handle_of = host_service<ModuleHandleFunction>("GetModuleHandleA");
    auto file_name_of = host_service<ModuleFileNameFunction>("GetModuleFileNameA");
    if (handle_of != nullptr && file_name_of != nullptr) {
        void* module = handle_of(module_name);
        return module == nullptr ? 0 : file_name_of(module, buffer, size);
    }
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&platform_module_path), &info) == 0 || info.dli_fname == nullptr) {
        return 0;
    }
    const char* slash = std::strrchr(info.dli_fname, '/');
    const char* file = slash == nullptr ? info.dli_fname : slash + 1;
    if (strcasecmp(file, module_name) != 0) return 0;
    const std::size_t length = std::strlen(info.dli_fname);
    if (length >= size) return 0;
    std::memcpy(buffer, info.dli_fname, length + 1);
    return static_cast<unsigned>(length);
}

void* platform_global_alloc(std::size_t bytes) { return std::malloc(bytes); }
void* platform_global_lock(void* block) { return block; }
void platform_global_unlock(void*) {}
void platform_global_free(void* block) { std::free(block); }

int platform_format(char* buffer, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(buffer, kFormatLimit, format, args);
    va_end(args);
    return written < 0 ? 0 : (written >= static_cast<int>(kFormatLimit) ? kFormatLimit - 1 : written);
}
#endif
