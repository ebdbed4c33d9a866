// Frames as a pcap capture with link type 227 (LINKTYPE_CAN_SOCKETCAN), which tshark and
// Wireshark decode: the file header, then one record per frame holding the 16-byte SocketCAN
// frame with its identifier word in network byte order. The format has no direction.
#pragma once

#include "frame.h"

#include <chrono>
#include <string>
#include <string_view>

namespace lorvex {

inline constexpr unsigned pcap_link_type_can = 227;

// The 24-byte file header: microsecond timestamps, in this machine's byte order.
std::string pcap_file_header();

// Whether `start`, the first bytes of a file, is a header that pcap_file_header would write.
bool is_pcap_file_header(std::string_view start);

// One record; `wall_time` is the time since the Unix epoch.
std::string pcap_record(std::chrono::microseconds wall_time, const Frame &frame);

}  // namespace lorvex
