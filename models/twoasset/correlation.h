// What the two-asset worksheet functions accept as a correlation.
#pragma once

// A correlation lies in [-1, 1]; outside it the two-asset formulas describe no market and can
// still return a finite number, so the worksheet functions refuse it.
inline bool is_correlation(double rho) { return rho >= -1.0 && rho <= 1.0; }
