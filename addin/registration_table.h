// The tables the add-in hands the host: one registration row per worksheet function, the two
// commands and the menu. Every string is a counted string in writable storage (a length byte,
// then the characters and a zero) whose length byte make_str fills.
#pragma once

#include "addin/frame.h"

enum RegistrationField {
    kProcedure,
    kTypeText,
    kFunctionText,
    kArgumentText,
    kMacroType,
    kCategory,
    kShortcut,
    kHelpTopic,
    kFunctionHelp,
    kArgumentHelp,
    kRegistrationFields
};

struct RegistrationRow {
    const WorksheetFunction* function;  // null while the model behind the row is not built
    char* text[kRegistrationFields];
};

constexpr int kRegistrationRows = 81;
extern RegistrationRow registration_table[kRegistrationRows];

// Fills the length byte of every counted string in the tables.
void fill_table_lengths();

// Number of comma-separated names in an argument text.
int argument_count(const char* argument_text);
