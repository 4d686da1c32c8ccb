// The library's only output: short diagnostics on the standard error stream.
// Numerical routines report and carry on with a fixed fallback; nothing here stops the process.
#pragma once

// printf-style message, written as given (the caller supplies the line breaks).
void report_message(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Writes "Error encountered...\n" and then the message followed by a line break.
void report_error_text(const char* message);
