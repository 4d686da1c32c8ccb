/*
 * Builds the registration, command and menu tables as counted strings in writable static storage.
 * registration_rows.inc is expanded four times under different QX_ROW and QX_TODO definitions. The
 * passes give each row's strings and compile-time checks, declarations of the built worksheet
 * function objects, a row count, and the registration_table initializer, where QX_TODO rows get a
 * null function. Every string begins with a placeholder byte that fill_table_lengths overwrites
 * with its length. The menu cells and the long name rely on that, since they reach the host
 * without make_str.
 */
#include "addin/registration_table.h"

#include "addin/platform.h"

namespace {

// Counts commas plus one, or zero for empty text. Example: "S,K,T" gives 3.
constexpr int names_in(const char* text) {
    int names = *text == '\0' ? 0 : 1;
    for (; *text != '\0'; ++text) names += *text == ',';
    return names;
}

constexpr int length_of(const char* text) {
    int n = 0;
    while (text[n] != '\0') ++n;
    return n;
}

// A row the build refuses: a type text whose R count is not one more than the argument names,
// or a string too long for its length byte.
#define QX_CHECK_ROW(NAME, TYPE, ARGS, HELP)                                              \
    static_assert(length_of(TYPE) == names_in(ARGS) + 1, #NAME ": type text vs arguments"); \
    static_assert(length_of(ARGS) <= 255 && length_of(HELP) <= 255, #NAME ": too long");

// Storage for each row's own strings; the placeholder first byte becomes the length.
#define QX_STRINGS(NAME, TYPE, ARGS, HELP) \
    char NAME##_procedure[] = " " #NAME;   \
    char NAME##_function[] = " " #NAME;    \
    char NAME##_type[] = " " TYPE;         \
    char NAME##_arguments[] = " " ARGS;    \
    char NAME##_help[] = " " HELP;         \
    QX_CHECK_ROW(NAME, TYPE, ARGS, HELP)
// Rows of both kinds get storage and checks, whether or not their model is built.
#define QX_ROW QX_STRINGS
#define QX_TODO QX_STRINGS
#include "addin/registration_rows.inc"
#undef QX_ROW
#undef QX_TODO

// Shared by every function row, like the category and the three single-space fields.
char macro_type_function[] = " 1";
char category[] = " QUENTAX Add-In";
char empty_shortcut[] = " ";
char empty_help_topic[] = " ";
char empty_argument_help[] = " ";

}  // namespace

// The declarations behind the built rows.
#define QX_ROW(NAME, TYPE, ARGS, HELP) extern const WorksheetFunction qx_ws_##NAME;
// Rows that are not built declare nothing, so no function object is needed to link.
#define QX_TODO(NAME, TYPE, ARGS, HELP)
#include "addin/registration_rows.inc"
#undef QX_ROW
#undef QX_TODO

constexpr int kRowsListed = 0
#define QX_ROW(NAME, TYPE, ARGS, HELP) +1
#define QX_TODO(NAME, TYPE, ARGS, HELP) +1
#include "addin/registration_rows.inc"
#undef QX_ROW
#undef QX_TODO
    ;
// Adding or removing an include row without changing kRegistrationRows fails the build here,
// instead of leaving zero-filled table entries.
static_assert(kRowsListed == kRegistrationRows, "one registration row per worksheet function");

// Orders the ten texts as RegistrationField numbers them, which is the order register_row passes
// to xlfRegister.
#define QX_TEXTS(NAME)                                                                        \
    {                                                                                         \
        NAME##_procedure, NAME##_type, NAME##_function, NAME##_arguments, macro_type_function, \
            category, empty_shortcut, empty_help_topic, NAME##_help, empty_argument_help      \
    }
RegistrationRow registration_table[kRegistrationRows] = {
#define QX_ROW(NAME, TYPE, ARGS, HELP) {&qx_ws_##NAME, QX_TEXTS(NAME)},
#define QX_TODO(NAME, TYPE, ARGS, HELP) {nullptr, QX_TEXTS(NAME)},
#include "addin/registration_rows.inc"
#undef QX_ROW
#undef QX_TODO
};

namespace {

char help_procedure[] = " QUENTAX_Help";
char help_function[] = " QUENTAX_Help";
char exit_procedure[] = " QUENTAX_Exit";
char exit_function[] = " QUENTAX_Exit";
char command_type_text[] = " A";  // no arguments, returns a boolean
char macro_type_command[] = " 2";
char command_arguments[] = " ";
char help_shortcut[] = " m";
char exit_shortcut[] = " n";

char menu_name[] = " QUENT&AX";
char menu_description[] = " The QUENTAX.XLL Add-In";
char help_item[] = " QUENTAX &Help";
char help_status[] = " QUENTAX Help";
char exit_item[] = " QUENTAX E&xit";
char exit_status[] = " Close the QUENTAX.XLL";
char empty_menu_text[] = " ";

}  // namespace

char* command_table[kCommandRows][kCommandFields] = {
    {help_procedure, command_type_text, help_function, command_arguments, macro_type_command,
     category, help_shortcut},
    {exit_procedure, command_type_text, exit_function, command_arguments, macro_type_command,
     category, exit_shortcut},
};

// Each item row names the same function text string that command_table registers, so the menu
// calls the registered command.
char* menu_table[kMenuRows][kMenuColumns] = {
    {menu_name, empty_menu_text, empty_menu_text, menu_description, empty_menu_text},
    {help_item, help_function, empty_menu_text, help_status, empty_menu_text},
    {exit_item, exit_function, empty_menu_text, exit_status, empty_menu_text},
};

char addin_long_name[] = " QUENTAX";

namespace {

// Keeps only the low 8 bits of the length. The compile-time checks hold argument and help texts to
// 255.
void fill_length(char* counted) { counted[0] = static_cast<char>(platform_text_length(counted + 1) & 0xFF); }

}  // namespace

// Shared strings such as the category are refilled once for each row that points at them, each
// time with the same length.
void fill_table_lengths() {
    for (RegistrationRow& row : registration_table) {
        for (char* text : row.text) fill_length(text);
    }
    for (auto& row : command_table) {
        for (char* text : row) fill_length(text);
    }
    for (auto& row : menu_table) {
        for (char* text : row) fill_length(text);
    }
    fill_length(addin_long_name);
}

// Uses the same count that the compile-time check compares with the type text.
int argument_count(const char* argument_text) { return names_in(argument_text); }
