// The runtime's storage index and exception reserve, returned when the module is unloaded (see
// module_runtime.h).
#if defined(_WIN32)
#include "numerics/module_runtime.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <pthread.h>

#include <version>  // names the C++ runtime (__GLIBCXX__)

#if defined(__GLIBCXX__)
// The C++ runtime's own release of its exception reserve (what leak checkers call at exit).
namespace __gnu_cxx {
void __freeres();
}
#endif

namespace {

DWORD lowest_free_at_load = TLS_OUT_OF_INDEXES;
DWORD runtime_index = TLS_OUT_OF_INDEXES;

// Notes the lowest free index when the module is attached, before its runtime and static
// constructors run (this callback sorts before theirs): the threads library, which takes the
// lowest free index, takes this one.
void NTAPI note_lowest_free_index(PVOID, DWORD reason, PVOID) {
    if (reason != DLL_PROCESS_ATTACH) return;
    lowest_free_at_load = TlsAlloc();
    if (lowest_free_at_load != TLS_OUT_OF_INDEXES) TlsFree(lowest_free_at_load);
}

}  // namespace

extern "C" __attribute__((section(".CRT$XLB"), used))
const PIMAGE_TLS_CALLBACK quentax_note_lowest_free_tls_index = note_lowest_free_index;

void claim_runtime_resources() {
    // The library takes its index the first time a thread asks for its own record, if the
    // constructors have not already. When this thread then holds something in the noted index,
    // the library has it; when not (another thread took that index in between), the index is
    // left alone, kept as it would be without this.
    if (lowest_free_at_load == TLS_OUT_OF_INDEXES) return;
    pthread_self();
    if (TlsGetValue(lowest_free_at_load) != nullptr) runtime_index = lowest_free_at_load;
}

void release_runtime_resources(bool process_exiting) {
    if (process_exiting) return;
    // The library's own detach callback, which runs before the module's entry, has already
    // released this thread's record.
    if (runtime_index != TLS_OUT_OF_INDEXES) TlsFree(runtime_index);
    runtime_index = TLS_OUT_OF_INDEXES;
#if defined(__GLIBCXX__)
    __gnu_cxx::__freeres();
#endif
}
#endif
