#include "emulated_host/arbitrary_call.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace {

constexpr std::size_t kMaxText = 40;
// Each argument's cells start this many rows below the previous argument's, so that small
// ranges stand apart and tall ones overlap the next (one cell read by two arguments).
constexpr int kRowsPerArgument = 16;
constexpr int kSheetColumns = 256;
constexpr int kMaxReadShape = 256;  // explicit shapes: rows-1 and columns-1 in one byte each
// Cells one call may hold in all: twice the largest listed shape, so that any argument can reach
// past its limit while the others stay on theirs, and one input cannot cost seconds to build.
constexpr int kCellBudget = 2 * 257 * 256;

// A value for an array constant or a sheet cell, as decoded.
struct Element {
    ElementKind kind = kElementRaw;
    double number = 0;
    std::string text;
    bool boolean = false;
    uint16_t error = 0;
    int16_t integer = 0;
};

Element read_payload(ByteReader& in, ElementKind kind) {
    Element e;
    e.kind = kind;
    switch (e.kind) {
        case kElementRaw: e.number = in.raw_double(); break;
        case kElementListed: e.number = listed_numbers()[in.byte() % listed_numbers().size()]; break;
        case kElementSmall: e.number = static_cast<int8_t>(in.byte()); break;
        case kElementString: {
            const std::size_t n = in.byte() % (kMaxText + 1);
            for (std::size_t i = 0; i < n; ++i) e.text.push_back(static_cast<char>(in.byte()));
            break;
        }
        case kElementBoolean: e.boolean = (in.byte() & 1) != 0; break;
        case kElementError: e.error = listed_errors()[in.byte() % listed_errors().size()]; break;
        case kElementInteger: e.integer = static_cast<int16_t>(in.u16()); break;
        default: break;
    }
    return e;
}

Element read_element(ByteReader& in) {
    return read_payload(in, static_cast<ElementKind>(in.byte() % kElementKinds));
}

// The element as a host value (an uncalculated cell has no value of its own: 0 in an array).
XLOPER value_of(const Element& e, ValueStore& store) {
    switch (e.kind) {
        case kElementString: return *store.string(e.text);
        case kElementBoolean: return *store.boolean(e.boolean);
        case kElementError: return *store.error(e.error);
        case kElementNil: return *store.nil();
        case kElementMissing: return *store.missing();
        case kElementInteger: return *store.integer(e.integer);
        case kElementUncalculated: return *store.number(0);
        default: return *store.number(e.number);
    }
}

// The element as a sheet cell (missing, an argument's kind, leaves the cell empty).
Cell cell_of(const Element& e) {
    switch (e.kind) {
        case kElementString: return Cell::of_text(e.text);
        case kElementBoolean: return Cell::of_bool(e.boolean);
        case kElementError: return Cell::of_error(e.error);
        case kElementNil:
        case kElementMissing: return Cell{};
        case kElementUncalculated: return Cell::uncalculated();
        case kElementInteger: return Cell::of(e.integer);
        default: return Cell::of(e.number);
    }
}

// Every element of a rows x columns shape: one by one, or a fill with a few exceptions.
std::vector<Element> read_elements(ByteReader& in, int cells, bool listed) {
    if (!listed) {
        std::vector<Element> all;
        all.reserve(static_cast<std::size_t>(cells));
        for (int i = 0; i < cells; ++i) all.push_back(read_element(in));
        return all;
    }
    std::vector<Element> all(static_cast<std::size_t>(cells), read_element(in));
    const int exceptions = in.byte();
    for (int k = 0; k < exceptions; ++k) {
        const int at = in.u16() % cells;
        all[static_cast<std::size_t>(at)] = read_element(in);
    }
    return all;
}

// A shape, or a single cell once the call's budget of cells is spent.
Shape read_shape(ByteReader& in, bool listed, int& budget) {
    Shape shape;
    if (listed) {
        shape = listed_shapes()[in.byte() % listed_shapes().size()];
    } else {
        shape.rows = in.byte() % kMaxReadShape + 1;
        shape.columns = in.byte() % kMaxReadShape + 1;
    }
    if (shape.rows * shape.columns > budget) shape = {1, 1};
    budget -= shape.rows * shape.columns;
    return shape;
}

XLOPER* read_array(ByteReader& in, ValueStore& store, bool listed, int& budget) {
    const Shape shape = read_shape(in, listed, budget);
    const std::vector<Element> elements = read_elements(in, shape.rows * shape.columns, listed);
    std::vector<XLOPER> values;
    values.reserve(elements.size());
    for (const Element& e : elements) values.push_back(value_of(e, store));
    return store.array(shape.rows, shape.columns, values);
}

XLOPER* read_reference(ByteReader& in, int position, EmulatedHost& host, ValueStore& store,
                       bool listed, bool named, int& budget) {
    Shape shape = read_shape(in, listed, budget);
    // A sheet is 256 columns wide: a wider listed shape stands on its side.
    if (shape.columns > kSheetColumns) std::swap(shape.rows, shape.columns);
    if (shape.columns > kSheetColumns) shape.columns = kSheetColumns;
    const int row = position * kRowsPerArgument;
    const std::vector<Element> elements = read_elements(in, shape.rows * shape.columns, listed);
    for (int r = 0; r < shape.rows; ++r) {
        for (int c = 0; c < shape.columns; ++c) {
            const Element& e = elements[static_cast<std::size_t>(r * shape.columns + c)];
            if (e.kind != kElementNil && e.kind != kElementMissing) host.set_cell(row + r, c, cell_of(e));
        }
    }
    return named ? store.ref(row, 0, shape.rows, shape.columns)
                 : store.sref(row, 0, shape.rows, shape.columns);
}

XLOPER* read_argument(ByteReader& in, int position, EmulatedHost& host, ValueStore& store,
                      int& budget) {
    const int kind = in.byte() % kArgumentKinds;
    switch (kind) {
        case kArgArray: return read_array(in, store, false, budget);
        case kArgListedArray: return read_array(in, store, true, budget);
        case kArgSheetRef: return read_reference(in, position, host, store, false, false, budget);
        case kArgNamedRef: return read_reference(in, position, host, store, false, true, budget);
        case kArgListedSheetRef: return read_reference(in, position, host, store, true, false, budget);
        case kArgListedNamedRef: return read_reference(in, position, host, store, true, true, budget);
        default: break;
    }
    const Element e = read_payload(in, static_cast<ElementKind>(kind));
    if (e.kind == kElementUncalculated) {
        const int row = position * kRowsPerArgument;
        host.set_cell(row, 0, Cell::uncalculated());
        return store.sref(row, 0);
    }
    return store.add(value_of(e, store));
}

}  // namespace

double ByteReader::raw_double() {
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(byte()) << (8 * i);
    double x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

const std::vector<double>& listed_numbers() {
    using limits = std::numeric_limits<double>;
    static const std::vector<double> numbers = {
        0.0, -0.0, 1.0, -1.0, 0.5, 2.0, 3.0, 7.9, -0.5, 0.05, 0.2, 0.9999999, 1.0000001,
        10.0, 12.0, 16.0, 17.0, 28.0, 29.0, 100.0, 365.0, 365.25, 366.0, 367.0,
        255.0, 256.0, 257.0, 1999.0, 2000.0, 2001.0, 20000.0, 20001.0, 36600.0, 36601.0,
        32640.0, 32641.0, 65536.0, 1e9, -1e9, 2147483647.0, 2147483648.0, -2147483649.0, 9.3e18,
        1e-9, 1e-300, -1e-300, 1e300, -1e300, limits::denorm_min(), -limits::denorm_min(),
        limits::min(), limits::max(), -limits::max(), limits::epsilon(),
        limits::quiet_NaN(), -limits::quiet_NaN(), limits::infinity(), -limits::infinity(),
    };
    return numbers;
}

const std::vector<uint16_t>& listed_errors() {
    static const std::vector<uint16_t> errors = {xlerrNull, xlerrDiv0, xlerrValue, xlerrRef,
                                                 xlerrName, xlerrNum,  xlerrNA,    0xFFFF, 1};
    return errors;
}

const std::vector<Shape>& listed_shapes() {
    // Around each limit: one cell, short ranges, blocks, 256 and 257 cells a side, the 32,640
    // cells of a packed triangle of 256 assets, the 65,536 of a full block, and past them.
    static const std::vector<Shape> shapes = {
        {1, 1},     {1, 2},     {2, 1},     {2, 2},   {3, 3},     {1, 12},   {12, 1},
        {24, 1},    {2, 3},     {3, 2},     {1, 255}, {1, 256},   {256, 1},  {1, 257},
        {257, 1},   {16, 16},   {16, 17},   {366, 1}, {367, 1},   {1, 366},  {128, 255},
        {32640, 1}, {1, 32640}, {32641, 1}, {255, 128}, {256, 256}, {257, 256}, {256, 257},
    };
    return shapes;
}

std::vector<const Registration*> worksheet_functions(const EmulatedHost& host) {
    std::vector<const Registration*> functions;
    for (const Registration& r : host.registrations()) {
        if (r.macro_type == "1") functions.push_back(&r);
    }
    return functions;
}

const Registration* decode_call(ByteReader& in, const std::vector<const Registration*>& functions,
                                EmulatedHost& host, ValueStore& store, std::vector<XLOPER*>& args) {
    args.clear();
    host.clear_cells();
    if (functions.empty()) return nullptr;
    const Registration* f = functions[in.byte() % functions.size()];
    int budget = kCellBudget;
    for (int i = 0; i < f->arity(); ++i) args.push_back(read_argument(in, i, host, store, budget));
    return f->entry == nullptr ? nullptr : f;
}

bool is_cell_answer(const XLOPER* answer) {
    if (answer == nullptr) return false;
    const uint16_t type = answer->xltype & kTypeMask;
    if (type == xltypeNum) return std::isfinite(answer->val.num);
    return type == xltypeErr;
}
