// The descriptions of the worksheet functions and the direct-call exports, as data for every
// reader: the command line's --help and reference page, and any later wizard or docstring.
//
// A description is one text, written beside its function's QX_WORKSHEET declaration and attached
// with described() (and with_export() for the direct-call export of the same model). One entry a
// line, "key | text"; a line without " | " continues the entry above it:
//   purpose | what the function returns, in one sentence
//   Price | meaning and unit of the argument Price (one line per argument, in registered order,
//           each within 255 characters so that a spreadsheet wizard can show it as it stands)
//   RetType 3 | meaning of the code 3 of the argument RetType (a code table, one line a code;
//               a code may be a single value, a range "1..6" or "other")
//   refuses | which inputs give #NUM! or #VALUE! (direct exports: status -1)
//   note | anything else a user must know (markers, differences from a twin)
//   example | one worked call, evaluated through the add-in wherever it is shown
//   same as | (direct exports) the worksheet call that returns the same number
// The x twin of a function (xEURO for EURO) shares its text.
#pragma once

#include "addin/xloper.h"

// One entry of the table the add-in exposes: a worksheet function (in registration order) or a
// direct-call export (after them). family is the model family's folder ("vanilla", "asian", ...).
struct QxDescription {
    const char* name;
    const char* family;
    const char* text;           // null when the function has no description yet
    const char* worksheet_twin;  // for a direct-call export, the worksheet function it follows
};

// The entry at index, or null past the last one. Plain C, for any caller of the add-in.
extern "C" QX_EXPORT const QxDescription* QX_CALL QUENTAX_Describe(int index);

// Lines many descriptions share, so that one meaning is written once.
#define QX_STRINGIZE_(x) #x
#define QX_STRINGIZE(x) QX_STRINGIZE_(x)
#define QX_DOC_PRICE "Price | price of the underlying (spot, forward or futures), in the currency of the quote\n"
#define QX_DOC_STRIKE "Strike | strike price, in the unit of Price\n"
#define QX_DOC_INTRT \
    "IntRt | interest rate for discounting, continuously compounded, as a decimal a year (0.05 is 5%)\n"
#define QX_DOC_YIELD                                                                          \
    "Yield | continuous yield of the underlying (dividend yield, foreign interest rate, "   \
    "convenience yield), as a decimal a year\n"
#define QX_DOC_VOL "Vol | volatility of the underlying, as a decimal a year (0.2 is 20%)\n"
#define QX_DOC_EXPDAYS "ExpDays | calendar days to expiry (365.25 days make a year)\n"
#define QX_DOC_CALL_PUT(ARG) \
    ARG " | option type: 0 a put, any other number a call (truncated to a whole number)\n"
#define QX_DOC_RETTYPE(ARG) \
    ARG " | which output to return, a whole number from the table below (truncated)\n"
// What the frame refuses in every function.
#define QX_DOC_REFUSES_ARGUMENTS                                                             \
    "refuses | #VALUE! when an argument is missing or empty, text, a boolean, or more than "   \
    "one cell where one number is expected; an error value among the arguments is returned " \
    "as it is\n"
#define QX_DOC_REFUSES_RETTYPE(ARG, LO, HI) \
    "refuses | #NUM! for a " ARG " outside " QX_STRINGIZE(LO) ".." QX_STRINGIZE(HI) "\n"
// The sensitivities most functions return, in the unit of the value.
#define QX_DOC_VALUE "value of the option, in the unit of Price"
#define QX_DOC_DELTA "delta: change of the value per unit rise of the underlying price"
#define QX_DOC_GAMMA "gamma: change of delta per unit rise of the underlying price"
#define QX_DOC_VEGA \
    "vega: change of the value per unit of volatility (per 1.00; divide by 100 for one point)"
#define QX_DOC_THETA \
    "theta: change of the value per year as expiry comes nearer (usually negative)"
#define QX_DOC_RHO "rho: change of the value per unit rise of the interest rate"
#define QX_DOC_VANNA "change of delta per unit of volatility"
#define QX_DOC_CHARM "delta decay: change of delta per year as expiry comes nearer"
// The direct-call exports' status.
#define QX_DOC_STATUS \
    "status | pointer to a double: 0.0 when priced, -1.0 when the arguments are refused (the result is then 0.0)\n"
// The strip functions' shared lines.
#define QX_DOC_STRIP_TAIL                                                                         \
    "SetDays | fixings already taken over the whole strip, a whole number (truncated)\n"           \
    "Strike | strike price, in the unit of the prices\n"                                           \
    "IntRt | interest rate, continuously compounded, as a decimal a year\n"                        \
    "Correl | correlation between the months' prices, from -1 to 1\n"                             \
    "SetPrice | average of the fixings already taken, in the unit of the prices\n"                 \
    "ToExp | years to payment of the option\n"                                                     \
    "Opttype | option type: last digit 0 a put, any other digit a call (truncated)\n"              \
    "RetType | which output to return, a whole number from the table below (truncated)\n"          \
    "RetType 0 | value of the option, in the unit of the prices\n"                                 \
    "RetType 1 | delta of month RetMonth: change of the value per unit rise of its price\n"        \
    "RetType 2 | gamma of month RetMonth: change of its delta per unit rise of its price\n"        \
    "RetType 3 | vega of month RetMonth: change of the value per unit of its volatility\n"         \
    "RetType 4 | rho: change of the value per unit rise of IntRt\n"                                \
    "RetType 5 | theta: change of the value per year, one day on, taking one more fixing when "    \
    "averaging is under way\n"                                                                     \
    "RetType 6 | theta without taking a fixing: change of the value per year, one day on\n"       \
    "RetType 7 | 0 for every month (no output)\n"                                                  \
    "RetType 8 | change of the value per unit rise of Correl\n"                                    \
    "RetType 9 | change of the vega of month RetMonth per unit rise of every month's price\n"       \
    "RetMonth | the month, 1 for the first, whose output RetType 1, 2, 3, 7 or 9 returns\n"
#define QX_DOC_REFUSES_STRIP                                                                     \
    "refuses | #NUM! when a month has fewer than 1 settlement day, or RetMonth names no month "    \
    "where a monthly output is asked for\n"
