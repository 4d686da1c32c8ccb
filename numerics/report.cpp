/*
 * Every diagnostic goes to stderr through vfprintf; report_error_text adds a fixed heading line
 * before the message.
 */
#include "numerics/report.h"

#include <cstdarg>
#include <cstdio>

void report_message(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
}

void report_error_text(const char* message) {
    report_message("Error encountered...\n");
    report_message("%s\n", message);
}
