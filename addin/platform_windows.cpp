// The platform services on Windows: the system's own help viewer, module, memory and string
// functions.
#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdarg>

#include "addin/platform.h"
#include "addin/registration_table.h"
#include "numerics/module_runtime.h"

// The library entry: when attached to a process, prepare the tables' counted strings; the runtime's
// storage index and exception reserve are returned at unload.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) {
        fill_table_lengths();
        claim_runtime_resources();
    } else if (reason == DLL_PROCESS_DETACH) {
        release_runtime_resources(reserved != nullptr);
    }
    return TRUE;
}

unsigned platform_text_length(const char* text) { return static_cast<unsigned>(lstrlenA(text)); }

void platform_help(const char* help_file, unsigned command) {
    WinHelpA(nullptr, help_file, command, 0);
}

unsigned platform_module_path(const char* module_name, char* buffer, unsigned size) {
    HMODULE module = GetModuleHandleA(module_name);
    if (module == nullptr || size == 0) return 0;
    const DWORD length = GetModuleFileNameA(module, buffer, size);
    return length >= size ? 0 : static_cast<unsigned>(length);
}

void* platform_global_alloc(std::size_t bytes) { return GlobalAlloc(GMEM_MOVEABLE, bytes); }
void* platform_global_lock(void* block) { return GlobalLock(static_cast<HGLOBAL>(block)); }
void platform_global_unlock(void* block) { GlobalUnlock(static_cast<HGLOBAL>(block)); }
void platform_global_free(void* block) { GlobalFree(static_cast<HGLOBAL>(block)); }

int platform_format(char* buffer, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int written = wvsprintfA(buffer, format, args);
    va_end(args);
    return written < 0 ? 0 : written;
}
#endif
