// QuentaxDLL: the models as plain exported functions for other programs. Each export is declared
// once in exports.inc; this file turns the declarations into the exports themselves.
#include "directlib/export_bodies.h"
#include "numerics/module_runtime.h"

#if defined(_WIN32)
#include <windows.h>
#define QX_DLL_API __declspec(dllexport)
#else
#define QX_DLL_API __attribute__((visibility("default")))
#endif

#define QX_DIRECT(NAME, SUMMARY, PARAMS, RULES, ...) \
    QX_DIRECT_DEFINE(extern "C" QX_DLL_API, NAME, PARAMS, RULES, __VA_ARGS__)
#include "directlib/exports.inc"
#undef QX_DIRECT

#if defined(_WIN32)
// Thread attach and detach notifications stay on (no DisableThreadLibraryCalls here): the library
// keeps per-thread state (the spread option's quadrature record is thread-local) and links its C
// and C++ runtimes statically; the runtimes' entry, which calls this one, sets up and releases
// per-thread data on those notifications, so switching them off is unsafe. The threads
// runtime's storage index and exception reserve are returned at unload.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) {
        claim_runtime_resources();
    } else if (reason == DLL_PROCESS_DETACH) {
        release_runtime_resources(reserved != nullptr);
    }
    return TRUE;
}
#endif
