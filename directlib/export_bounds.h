// Bounds of the exports' arguments: the models' own, under the names the export table reads.
#pragma once

#include "models/path/daily_strip.h"
#include "models/rates/cap_option.h"

// Most elements of an array argument (assets, months, strip elements, contracts): as many as a
// worksheet range holds.
constexpr int kDirectMaxElements = 256;
static_assert(kDirectMaxElements == kMaxStripElements);
// Tree steps of the strip option trees: 1 to this many.
constexpr int kDirectMaxTreeSteps = kMaxTreeSteps;
static_assert(kMinTreeSteps == 1);
// Largest day count, and span of days, of a strip of daily options.
constexpr double kDirectStripMaxDays = kDailyStripMaxDays;
