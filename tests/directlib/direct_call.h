// Calls of the direct-call library's exports written as text, dEURO(100,100,0.05,0.02,0.2,365.25,1,0),
// made through the library loaded from its file, the way an outside program calls it. Numbers
// (NaN included), array constants {1,2,3} and null (a null array) are the arguments.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "directlib/export_table.h"

// QuentaxDLL loaded from a path.
class DirectLibrary {
public:
    DirectLibrary() = default;
    ~DirectLibrary();
    DirectLibrary(const DirectLibrary&) = delete;
    DirectLibrary& operator=(const DirectLibrary&) = delete;

    bool open(const std::string& path, std::string& error);
    void* symbol(const char* name) const;

private:
    void* handle_ = nullptr;
};

// One argument: a number, or an array (null when absent).
struct CallValue {
    double number = 0.0;
    bool is_array = false;
    bool is_null = false;
    std::vector<double> doubles;
    std::vector<int> ints;
};

struct DirectCall {
    const ExportInfo* info = nullptr;
    std::vector<CallValue> values;  // one per parameter
};

struct CallOutcome {
    double value = 0.0;
    double status = 0.0;
    bool arrays_kept = true;  // the export left every array argument as it was
};

// Parses NAME(arg, ...) for a declared export. False with a message on a syntax error, an
// unknown export or a wrong argument count.
bool parse_direct_call(const std::string& text, DirectCall& call, std::string& error,
                       std::span<const ExportInfo> table = export_table());

// The call written back as text (numbers in their shortest exact form).
std::string format_direct_call(const DirectCall& call);

// Calls the export in the loaded library. status_pointer false passes a null status pointer.
CallOutcome invoke_direct_call(const DirectLibrary& library, const DirectCall& call,
                               bool status_pointer = true);
// The same through a pointer to the export.
CallOutcome invoke_export(void* export_function, const DirectCall& call, bool status_pointer = true);

// The value and status as one line prints them: shortest exact form of each.
std::string format_outcome(const CallOutcome& outcome);

// The refusal table of an export, from its declaration and an accepted call base: for every rule
// and every parameter it names a value just beyond its bound and, for doubles, NaN; for every
// array a null pointer. Each row is labelled with the condition it breaks.
struct RefusalRow {
    std::string condition;
    DirectCall call;
};
std::vector<RefusalRow> refusal_rows(const DirectCall& base);
