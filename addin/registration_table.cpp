#include "addin/registration_table.h"

#include <cstring>

namespace {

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
#define QX_ROW QX_STRINGS
#define QX_TODO QX_STRINGS
#include "addin/registration_rows.inc"
#undef QX_ROW
#undef QX_TODO

char macro_type_function[] = " 1";
char category[] = " QUENTAX Add-In";
char empty_shortcut[] = " ";
char empty_help_topic[] = " ";
char empty_argument_help[] = " ";

}  // namespace

// The declarations behind the built rows.
#define QX_ROW(NAME, TYPE, ARGS, HELP) extern const WorksheetFunction qx_ws_##NAME;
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
static_assert(kRowsListed == kRegistrationRows, "one registration row per worksheet function");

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

void fill_length(char* counted) { counted[0] = static_cast<char>(std::strlen(counted + 1) & 0xFF); }

}  // namespace

void fill_table_lengths() {
    for (RegistrationRow& row : registration_table) {
        for (char* text : row.text) fill_length(text);
    }
}

int argument_count(const char* argument_text) { return names_in(argument_text); }
