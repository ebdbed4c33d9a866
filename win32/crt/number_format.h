// Number formatting as the Windows C runtime does it where it differs from glibc.
#pragma once

#include <string>

namespace w32layer::crt {

// The fixed notation of `%.<precision>f`: the exact decimal value of `value`, rounded half
// away from zero at `precision` decimals (glibc rounds ties to even). A negative precision
// means the default, 6. A negative value, negative zero included, keeps its '-'; infinities
// and NaN read "inf", "-inf", "nan", "-nan".
std::string format_fixed(double value, int precision);

}  // namespace w32layer::crt
