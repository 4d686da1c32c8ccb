// The entry points the host calls around the worksheet functions: opening the add-in
// registers every worksheet function in table order.
#include "addin/host_call.h"
#include "addin/registration_table.h"

namespace {

// Registers one row for the add-in file dll_name: eleven arguments, the file and ten strings.
void register_row(XLOPER* dll_name, RegistrationRow& row) {
    char* const* t = row.text;
    host_call(xlfRegister, nullptr, 11, dll_name, make_str(t[0]), make_str(t[1]), make_str(t[2]),
              make_str(t[3]), make_str(t[4]), make_str(t[5]), make_str(t[6]), make_str(t[7]),
              make_str(t[8]), make_str(t[9]));
}

}  // namespace

extern "C" QX_EXPORT int QX_CALL xlAutoOpen() {
    static XLOPER dll_name;
    host_call(xlGetName, &dll_name, 0);
    for (RegistrationRow& row : registration_table) register_row(&dll_name, row);
    host_call(xlFree, nullptr, 1, &dll_name);
    return 1;
}
