// Our stand-in for the host's call library XLCALL32.DLL, for running the add-in on Windows
// without the spreadsheet: it exports the array-form callback at ordinal 3 and forwards every
// call to the handler the emulated host installs.
#if defined(_WIN32)
struct XLOPER;

// The add-in's calling convention (QX_CALL of addin/xloper.h, which this file cannot include: it
// declares Excel4v as imported, and this file defines it).
#if defined(_WIN64)
#define XLCALL32_CALL
#else
#define XLCALL32_CALL __stdcall
#endif

namespace {

using Handler = int(XLCALL32_CALL*)(int, XLOPER*, int, XLOPER**);
Handler g_handler = nullptr;
constexpr int kRetFailed = 32;

}  // namespace

extern "C" __declspec(dllexport) void xlcall32_set_handler(Handler handler) {
    g_handler = handler;
}

extern "C" __declspec(dllexport) int XLCALL32_CALL Excel4v(int function, XLOPER* result, int count,
                                                           XLOPER** args) {
    return g_handler == nullptr ? kRetFailed : g_handler(function, result, count, args);
}
#endif
