/*
 * Builds the bytes of a pcap capture, first the file header and then one 32-byte record per frame:
 * 16 bytes of record header and 16 of SocketCAN frame. Header fields are written in the machine's
 * own byte order, which a reader recognises from the magic number, while the identifier word is
 * big-endian.
 */
#include "pcap_format.h"

#include <cstdint>
#include <cstring>

namespace lorvex {

namespace {

constexpr std::uint32_t magic = 0xA1B2C3D4;   // microsecond timestamps
// 4 bytes of identifier, 4 of length and padding, 8 of data.
constexpr std::uint32_t socketcan_record = 16;
constexpr std::uint32_t extended_flag = 0x80000000;
constexpr std::uint32_t remote_flag = 0x40000000;

template <class T>
void append_native(std::string &bytes, T value)
{
    char raw[sizeof value];
    std::memcpy(raw, &value, sizeof value);
    bytes.append(raw, sizeof value);
}

void append_big_endian(std::string &bytes, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += static_cast<char>((value >> shift) & 0xFF);
}

}  // namespace

std::string pcap_file_header()
{
    std::string header;
    append_native<std::uint32_t>(header, magic);
    append_native<std::uint16_t>(header, 2);    // version 2.4
    append_native<std::uint16_t>(header, 4);
    append_native<std::int32_t>(header, 0);     // times in UTC
    append_native<std::uint32_t>(header, 0);    // accuracy
    append_native<std::uint32_t>(header, 65535);
    append_native<std::uint32_t>(header, pcap_link_type_can);
    return header;
}

bool is_pcap_file_header(std::string_view start)
{
    // All 24 bytes must match, so a shorter start or a header in the other byte order is refused.
    return start == pcap_file_header();
}

std::string pcap_record(std::chrono::microseconds wall_time, const Frame &frame)
{
    long long micros = wall_time.count();
    std::string record;
    append_native<std::uint32_t>(record, static_cast<std::uint32_t>(micros / 1'000'000));
    append_native<std::uint32_t>(record, static_cast<std::uint32_t>(micros % 1'000'000));
    // Captured length, then original length; they are equal because nothing is cut off.
    append_native<std::uint32_t>(record, socketcan_record);
    append_native<std::uint32_t>(record, socketcan_record);

    // The flags sit above the 29 identifier bits: extended 0x1ABCDEF0 becomes 0x9ABCDEF0, and a
    // remote 0x12F becomes 0x4000012F.
    std::uint32_t id = frame.extended ? (frame.id & 0x1FFFFFFF) | extended_flag : frame.id & 0x7FF;
    if (frame.rtr)
        id |= remote_flag;
    std::uint8_t length = frame.length > 8 ? 8 : frame.length;
    append_big_endian(record, id);
    record += static_cast<char>(length);
    record.append(3, '\0');   // padding, reserved, length code past 8 (none)
    // Eight bytes are written whatever the length, to keep the record at its fixed size; a remote
    // frame keeps its length but has zero data.
    for (std::size_t i = 0; i < 8; i++)
        record += static_cast<char>(!frame.rtr && i < length ? frame.data[i] : 0);
    return record;
}

}  // namespace lorvex
