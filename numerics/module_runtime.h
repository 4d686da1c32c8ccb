// The Windows modules link their C++ runtime statically, and with it MinGW's threads library.
// That library takes a thread-local storage index of the process the first time a thread-local
// variable or an exception is used in the module, and never frees it: each load and unload of a
// module would keep one index, and when the process's 1,088 indexes are gone the runtime aborts
// it. Each module's entry takes the index at load, where it can be recognised, and frees it when
// the module is unloaded.
#pragma once

#if defined(_WIN32)
// At DLL_PROCESS_ATTACH: has the threads library take its index now and remembers which it is.
void claim_runtime_tls_index();
// At DLL_PROCESS_DETACH: frees the index, when the module is unloaded while the process goes on
// (an exiting process gives everything back anyway).
void release_runtime_tls_index(bool process_exiting);
#endif
