// Number parsing as the Windows C runtime does it where it differs from glibc.
#pragma once

#include <string_view>

namespace w32layer::crt {

// What `atof` reads: leading white space skipped, then the longest prefix of the form
// [sign] digits ['.' digits] [exponent], with at least one digit before the exponent and
// the exponent introduced by e, E, d or D, an optional sign and at least one digit (an
// exponent letter without digits ends the number). No hexadecimal, infinity or NaN forms.
// 0.0 when no such prefix exists. Correctly rounded whatever the process locale; values
// out of range give HUGE_VAL or zero, as strtod does.
double parse_atof(std::string_view text);

}  // namespace w32layer::crt
