// The Windows modules link their C++ runtime statically, and with it MinGW's threads library.
// Neither gives back on unload what it took while loaded: the threads library takes a
// thread-local storage index of the process the first time a thread-local variable or an
// exception is used in the module, and the C++ runtime allocates a reserve for exceptions at
// load. Each load and unload would keep both; when the process's 1,088 indexes are gone, the
// runtime aborts it. Each module's entry calls these two, so that an unload returns them.
#pragma once

#if defined(_WIN32)
// At DLL_PROCESS_ATTACH: has the threads library take its index now and remembers which it is.
void claim_runtime_resources();
// At DLL_PROCESS_DETACH: frees the index and the exception reserve when the module is unloaded
// while the process goes on (an exiting process gives everything back anyway).
void release_runtime_resources(bool process_exiting);
#endif
