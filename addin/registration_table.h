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

// The two commands: procedure, type text, function text, argument text, macro type, category,
// shortcut key.
enum CommandField {
    kCommandProcedure,
    kCommandTypeText,
    kCommandFunctionText,
    kCommandArgumentText,
    kCommandMacroType,
    kCommandCategory,
    kCommandShortcut,
    kCommandFields
};
constexpr int kCommandRows = 2;
extern char* command_table[kCommandRows][kCommandFields];

// The menu in the host's menu-description layout: item text, command, shortcut, status-bar text,
// help; the first row names the menu itself.
constexpr int kMenuRows = 3;
constexpr int kMenuColumns = 5;
extern char* menu_table[kMenuRows][kMenuColumns];

// The add-in's long name for the host's add-in manager.
extern char addin_long_name[];

// Fills the length byte of every counted string in the tables.
void fill_table_lengths();

// Number of comma-separated names in an argument text.
int argument_count(const char* argument_text);
