// The few operating-system services the add-in's lifecycle uses: the help viewer, the add-in's
// own file path, movable global memory and bounded string formatting. On Windows they are the
// system's own functions; elsewhere the host process may supply them under the same names, and
// sensible local stand-ins serve otherwise.
#pragma once

#include <cstddef>

// Help viewer commands.
constexpr unsigned kHelpQuit = 2;
constexpr unsigned kHelpFinder = 11;

// Length of a zero-terminated string.
unsigned platform_text_length(const char* text);

// Asks the help viewer to run command on help_file (no owner window).
void platform_help(const char* help_file, unsigned command);

// Full path of the loaded module whose file name is module_name (compared ignoring case), in
// buffer of size bytes; the length written, or 0 when no such module is loaded.
unsigned platform_module_path(const char* module_name, char* buffer, unsigned size);

// A movable block of global memory: allocate, lock to a pointer, unlock, free.
void* platform_global_alloc(std::size_t bytes);
void* platform_global_lock(void* block);
void platform_global_unlock(void* block);
void platform_global_free(void* block);

// printf-style formatting into buffer, never more than 1024 characters, the terminating zero
// included (the system formatter's own limit). Returns the characters written.
int platform_format(char* buffer, const char* format, ...);
