// Day counts: every model turns calendar days into years the same way.
#pragma once

constexpr double kDaysPerYear = 365.25;
