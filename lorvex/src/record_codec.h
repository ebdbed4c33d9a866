// The program's 13-byte message record and the frame it stands for.
//
// The four identifier bytes are the controller's identifier registers, big-endian and
// left-aligned:
//   standard  id = (byte0 << 3) | (byte1 >> 5); bit 4 of byte 1 is RTR; bytes 2 and 3 are 0
//             (the other bits of byte 1 and bytes 2 and 3 are not read)
//   extended  marked by bit 2 of byte 3; id = (32-bit big-endian word of the four bytes) >> 3,
//             29 bits; bit 1 of byte 3 is RTR
// so that the catalogue's 03 E0, A3 E0, 23 E0, 25 E0 and A7 E0 are 0x01F, 0x51F, 0x11F, 0x12F
// and 0x53F.
#pragma once

#include "frame.h"

#include <array>
#include <cstdint>
#include <optional>

namespace lorvex {

// length, identifier bytes 0 to 3, data bytes 0 to 7
using Record = std::array<std::uint8_t, 13>;

// The frame a record describes (a remote frame without its data bytes); nothing when its
// length is above 8, which no frame can carry.
std::optional<Frame> record_to_frame(const Record &record);

// The whole record for a received frame: its data bytes past the length are 0. A length code
// above 8 (which a controller may report) is kept, with the eight data bytes.
Record frame_to_record(const Frame &frame);

}  // namespace lorvex
