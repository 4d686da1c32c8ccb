// quentax._core: every registered worksheet function priced over many rows at once, in C++ with
// the interpreter's lock released, through the frame's numeric pricer (the same collection
// rules, checks and error mapping as a host call, without host values).
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "addin/registration_table.h"
#include "cli/description.h"
#include "cli/formula.h"

namespace py = pybind11;

// The module has no host. The host callback the frame's host path refers to comes from the
// emulated host (linked for the description parser), which answers failure when no host is
// active; numeric arguments never ask for it.

namespace {

// The registered text of a row's field, past its length byte.
std::string field(const RegistrationRow& row, RegistrationField f) { return row.text[f] + 1; }

std::vector<std::string> argument_names(const std::string& text) {
    std::vector<std::string> names;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        std::string name = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        name.erase(0, name.find_first_not_of(' '));
        name.erase(name.find_last_not_of(' ') + 1);
        names.push_back(name);
        if (comma == std::string::npos) return names;
        start = comma + 1;
    }
}

const WorksheetFunction& find_function(const std::string& name) {
    for (const RegistrationRow& row : registration_table) {
        if (row.function != nullptr && name == row.function->name) return *row.function;
    }
    throw py::value_error("unknown worksheet function " + name);
}

// The function's description as a dict (purpose, arguments, codes, refusals, notes, example),
// or None when it has none yet.
py::object description_of(const WorksheetFunction& f) {
    if (f.description == nullptr) return py::none();
    Description d;
    std::string error;
    if (!parse_description(f.description, d, error) || !d.described) return py::none();
    py::dict out;
    out["purpose"] = d.purpose;
    py::list arguments, codes;
    for (const Description::Argument& a : d.arguments) arguments.append(py::make_tuple(a.name, a.meaning));
    for (const Description::CodeTable& t : d.code_tables) {
        py::list table;
        for (const Description::Code& c : t.codes) table.append(py::make_tuple(c.code, c.meaning));
        codes.append(py::make_tuple(t.argument, table));
    }
    out["arguments"] = arguments;
    out["codes"] = codes;
    out["refusals"] = d.refusals;
    out["notes"] = d.notes;
    out["example"] = d.example;
    return out;
}

// Every built worksheet function with what a caller needs to call it.
py::list functions() {
    py::list list;
    for (const RegistrationRow& row : registration_table) {
        if (row.function == nullptr) continue;
        py::dict info;
        info["name"] = row.function->name;
        info["arguments"] = argument_names(field(row, kArgumentText));
        info["argument_text"] = field(row, kArgumentText);
        info["help"] = field(row, kFunctionHelp);
        info["range_args"] = row.function->range_args;
        info["large_index"] = row.function->large.index;
        info["large_max_cells"] = row.function->large.max_cells;
        info["description"] = description_of(*row.function);
        list.append(info);
    }
    return list;
}

// One scalar argument over the rows, doubles or whole numbers (converted as numpy converts
// them): its value at row r is element r, or element 0 for a constant.
struct Column {
    const double* doubles = nullptr;
    const int64_t* integers = nullptr;
    bool constant = true;
    double at(std::size_t r) const {
        return doubles != nullptr ? doubles[r] : static_cast<double>(integers[r]);
    }
};

void price_rows(const WorksheetFunction& f, const std::vector<NumericArg>& leading,
                const std::vector<Column>& columns, std::size_t begin, std::size_t end,
                double* values, int16_t* codes) {
    NumericPricer pricer(f, leading.data());
    // Constant arguments are set once; only the others are read row by row.
    double row[kMaxArgs];
    int varying[kMaxArgs];
    int n_varying = 0;
    for (int i = 0; i < kMaxArgs; ++i) row[i] = std::numeric_limits<double>::quiet_NaN();
    for (int i = f.range_args; i < f.arity; ++i) {
        if (columns[i].constant) {
            row[i] = columns[i].at(0);
        } else {
            varying[n_varying++] = i;
        }
    }
    for (std::size_t r = begin; r < end; ++r) {
        for (int k = 0; k < n_varying; ++k) row[varying[k]] = columns[varying[k]].at(r);
        const CellResult result = pricer.price(row);
        values[r] = result.error == kNoError ? result.value : std::numeric_limits<double>::quiet_NaN();
        codes[r] = static_cast<int16_t>(result.error);
    }
}

using Doubles = py::array_t<double, py::array::c_style>;

constexpr int kMaxThreads = 256;

// price(name, leading, columns, rows, threads): leading holds one entry per leading range
// argument (None, or a C-contiguous 2-D float64 block; a 0-d array is a direct value); columns
// one per later argument (None, or a C-contiguous 1-D float64 or int64 array of length 1 or
// rows).
// Returns (values, codes): NaN and the host error code where a cell would show an error,
// codes -1 elsewhere.
py::tuple price(const std::string& name, const py::list& leading_in, const py::list& columns_in,
                std::size_t rows, int threads) {
    const WorksheetFunction& f = find_function(name);
    if (static_cast<int>(leading_in.size()) != f.range_args ||
        static_cast<int>(leading_in.size() + columns_in.size()) != f.arity) {
        throw py::value_error(name + ": wrong number of arguments");
    }
    if (threads < 1 || threads > kMaxThreads) throw py::value_error("threads must be from 1 to 256");
    std::vector<Doubles> keep;  // holds the arrays while the lock is released
    std::vector<NumericArg> leading(static_cast<std::size_t>(std::max(f.range_args, 1)));
    for (int i = 0; i < f.range_args; ++i) {
        if (leading_in[i].is_none()) continue;
        keep.push_back(leading_in[i].cast<Doubles>());
        const Doubles& a = keep.back();
        NumericArg& arg = leading[i];
        arg.cells = a.data();
        arg.block = a.ndim() > 0;
        if (a.ndim() > 2) throw py::value_error(name + ": a range has at most two dimensions");
        arg.rows = a.ndim() == 2 ? static_cast<int>(a.shape(0)) : 1;
        arg.columns = a.ndim() == 2 ? static_cast<int>(a.shape(1)) : (a.ndim() == 1 ? static_cast<int>(a.shape(0)) : 1);
        if (a.size() > (1L << 30)) throw py::value_error(name + ": a range is too large");
    }
    static const double missing = std::numeric_limits<double>::quiet_NaN();
    std::vector<Column> columns(static_cast<std::size_t>(f.arity), Column{&missing, nullptr, true});
    using Integers = py::array_t<int64_t, py::array::c_style>;
    std::vector<Integers> keep_integers;
    for (int i = f.range_args; i < f.arity; ++i) {
        const py::handle item = columns_in[static_cast<std::size_t>(i - f.range_args)];
        if (item.is_none()) continue;
        const py::array a = py::reinterpret_borrow<py::array>(item);
        if (a.ndim() != 1 || (a.shape(0) != 1 && static_cast<std::size_t>(a.shape(0)) != rows)) {
            throw py::value_error(name + ": an argument column has the wrong length");
        }
        Column& column = columns[i];
        column.constant = a.shape(0) == 1;
        if (Integers::check_(a)) {
            keep_integers.push_back(a.cast<Integers>());
            column = Column{nullptr, keep_integers.back().data(), column.constant};
        } else if (Doubles::check_(a)) {
            keep.push_back(a.cast<Doubles>());
            column = Column{keep.back().data(), nullptr, column.constant};
        } else {
            throw py::type_error(name + ": an argument column holds neither float64 nor int64");
        }
    }
    Doubles values(static_cast<py::ssize_t>(rows));
    py::array_t<int16_t> codes(static_cast<py::ssize_t>(rows));
    double* v = values.mutable_data();
    int16_t* c = codes.mutable_data();
    {
        py::gil_scoped_release release;
        const std::size_t parts = std::min<std::size_t>(static_cast<std::size_t>(threads), std::max<std::size_t>(rows, 1));
        std::vector<std::thread> workers;
        // Each row is priced on its own, so the split changes no value. A thread that cannot be
        // started leaves its share to the calling thread.
        std::size_t unassigned = rows;
        for (std::size_t p = 1; p < parts; ++p) {
            try {
                workers.emplace_back(price_rows, std::cref(f), std::cref(leading), std::cref(columns),
                                     rows * p / parts, rows * (p + 1) / parts, v, c);
            } catch (...) {
                unassigned = rows * p / parts;
                break;
            }
        }
        price_rows(f, leading, columns, 0, rows / parts, v, c);
        if (unassigned < rows) price_rows(f, leading, columns, unassigned, rows, v, c);
        for (std::thread& w : workers) w.join();
    }
    return py::make_tuple(values, codes);
}

}  // namespace

PYBIND11_MODULE(_core, m) {
    m.doc() = "QUENTAX worksheet functions priced over arrays of rows";
    m.def("functions", &functions, "Every registered worksheet function: name, arguments, help.");
    m.def("price", &price, py::arg("name"), py::arg("leading"), py::arg("columns"), py::arg("rows"),
          py::arg("threads") = 1);
    m.def("error_literal", &error_literal, "The literal a cell shows for a host error code.");
}
