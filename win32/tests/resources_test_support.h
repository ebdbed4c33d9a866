// Helpers for the resource reader tests: the fixture compiled by windres, and a builder
// for hand-made resource bytes (byte_builder.h).
#pragma once

#include "byte_builder.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace w32layer::test {

// The bytes of fixtures/resources_dialogs.rc as windres compiled it.
inline std::vector<std::uint8_t> read_fixture() {
    std::ifstream file(RESOURCES_FIXTURE, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace w32layer::test
