// The export declarations as data: names, parameters, refusal rules, and a way to call each
// export through a pointer to it, for the header generator, the call driver and the tests.
#pragma once

#include <span>

#include "directlib/declaration.h"

// Calls the export at fn with the arguments in args (one per parameter) and the status pointer.
using ExportInvoker = double (*)(void* fn, const Arg* args, double* status);

struct ExportInfo {
    const char* name;
    const char* summary;
    std::span<const Param> params;
    std::span<const Rule> rules;
    ExportInvoker invoke;
};

std::span<const ExportInfo> export_table();

// The declaration of name, or nullptr.
const ExportInfo* find_export(const char* name);
