// The output block a result-array model fills, and the American model's view of it.
#pragma once

// Up to fifteen outputs of one model call; the worksheet layer returns element RetType.
struct PricingResult {
    static constexpr int kSize = 15;
    double v[kSize];
    double& operator[](int i) { return v[i]; }
    double operator[](int i) const { return v[i]; }
};

// Eight output pointers and a scratch double, the form in which the American model receives its
// outputs: slot k is aimed at element kSlotElement[k] of the block.
struct ResultSlots {
    static constexpr int kSlots = 8;
    static constexpr int kSlotElement[kSlots] = {0, 1, 2, 7, 6, 3, 4, 5};
    double* slot[kSlots];
    double* scratch;
};

inline ResultSlots slots_into(PricingResult& block, double* scratch) {
    ResultSlots s;
    for (int k = 0; k < ResultSlots::kSlots; ++k) s.slot[k] = &block[ResultSlots::kSlotElement[k]];
    s.scratch = scratch;
    return s;
}
