// QuentaxDLL: the models as plain exported functions for other programs. Each export is declared
// once in exports.inc; this file turns the declarations into the exports themselves.
#include <limits>

#include "directlib/declaration.h"
#include "models/pricing_result.h"

#if defined(_WIN32)
#include <windows.h>
#define QX_DLL_API __declspec(dllexport)
#else
#define QX_DLL_API __attribute__((visibility("default")))
#endif

namespace {

// What a body returns when the model refuses its arguments: not finite, so the export reports
// status -1.
constexpr double kModelRefused = std::numeric_limits<double>::quiet_NaN();

// The result block of a result-array model, every element NaN until the model writes it: an
// output the model could not give reaches the caller as a refusal, not as a made-up 0.0.
PricingResult unwritten_block() {
    PricingResult block;
    for (double& v : block.v) v = std::numeric_limits<double>::quiet_NaN();
    return block;
}

}  // namespace

#define QX_DIRECT(NAME, SUMMARY, PARAMS, RULES, ...) \
    QX_DIRECT_DEFINE(extern "C" QX_DLL_API, NAME, PARAMS, RULES, __VA_ARGS__)
#include "directlib/exports.inc"
#undef QX_DIRECT

#if defined(_WIN32)
// Thread attach and detach notifications stay on (no DisableThreadLibraryCalls here): the library
// keeps per-thread state (the spread option's quadrature record is thread-local) and links its C
// and C++ runtimes statically; the runtimes' entry, which calls this one, sets up and releases
// per-thread data on those notifications, so switching them off is unsafe.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
#endif
