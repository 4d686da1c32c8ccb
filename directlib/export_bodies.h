// What the bodies in exports.inc use beyond their declarations: shared by the library, which
// turns them into its exports, and by the threads test, which compiles the same bodies into its
// own process to call the model routines behind the exports directly.
#pragma once

#include <limits>

#include "directlib/declaration.h"
#include "models/pricing_result.h"

// What a body returns when the model refuses its arguments: not finite, so the export reports
// status -1.
inline constexpr double kModelRefused = std::numeric_limits<double>::quiet_NaN();

// The result block of a result-array model, every element NaN until the model writes it: an
// output the model could not give reaches the caller as a refusal, not as a made-up 0.0.
inline PricingResult unwritten_block() {
    PricingResult block;
    for (double& v : block.v) v = std::numeric_limits<double>::quiet_NaN();
    return block;
}
