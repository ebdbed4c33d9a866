# Turns a compiled .res file into a C++ source that registers it with the layer.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT}
"// Generated from ${INPUT}; do not edit.
#include <w32layer/resources.h>

namespace {
const unsigned char res_file[${size}] = {
${bytes}
};
const w32layer::ProgramResources registration(res_file, sizeof res_file);
}  // namespace
")
