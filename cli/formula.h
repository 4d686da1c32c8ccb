// Worksheet formulas as a person types them: NAME(arg, ...) with spreadsheet literals as
// arguments, and host values printed the way a cell shows them.
#pragma once

#include <string>
#include <vector>

#include "addin/xloper.h"
#include "emulated_host/host_values.h"

struct ParsedCall {
    std::string name;
    std::vector<XLOPER*> args;  // owned by the ValueStore passed to parse_formula
};

// Parses an optional leading '=', a function name and its literal arguments: numbers, array
// constants ({1,2;3,4}), strings in double quotes, TRUE/FALSE, error literals, and empty
// arguments for missing ones. False with a message on a syntax error.
bool parse_formula(const std::string& text, ValueStore& store, ParsedCall& call,
                   std::string& error);

// Parses one literal argument as parse_formula does (an empty text is a missing argument).
bool parse_literal(const std::string& text, ValueStore& store, XLOPER*& value, std::string& error);

// The literal of an error code ("#VALUE!"), or an empty string for an unknown code.
std::string error_literal(int code);

// A number in the shortest form that reads back to the same double; an error as its literal.
std::string format_value(const XLOPER* value);
