// The host callback for the worksheet bodies inside Calc. The frame asks the host for one thing
// during a call: to coerce a reference or array into an array of values, and to free it after.
// Calc hands the component values, never references, so an array coerces to itself and nothing
// is freed. Every other request fails, as in a host that does not know it. It holds no state.
#include "addin/xloper.h"

extern "C" int QX_CALL Excel4v(int function, XLOPER* result, int count, XLOPER* opers[]) {
    if (function == xlFree) return xlretSuccess;
    if (function != xlCoerce || count != 2 || result == nullptr || opers == nullptr ||
        opers[0] == nullptr || opers[1] == nullptr) {
        return xlretFailed;
    }
    const XLOPER& source = *opers[0];
    const XLOPER& wanted = *opers[1];
    const bool wants_array = (wanted.xltype & kTypeMask) == xltypeInt && wanted.val.w == xltypeMulti;
    if (!wants_array || (source.xltype & kTypeMask) != xltypeMulti) return xlretFailed;
    *result = source;
    result->xltype = xltypeMulti;
    return xlretSuccess;
}
