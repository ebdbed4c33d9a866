// The trace file, in the format its name asks for: a pcap capture for a name ending in
// ".pcap", else a candump log (one line per frame, its interface name telling the direction).
// Each frame is written through at once, so that the trace is complete up to the last frame
// even if the program is killed. A trace that exists is appended to.
#pragma once

#include "frame.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lorvex {

class TraceFile {
public:
    enum class Format { candump_log, pcap };

    // Opens `path` for appending; nothing when it cannot, with the reason in `error`.
    static std::optional<TraceFile> open(const std::string &path, std::string &error);

    // Writes one frame, sent or received as `interface` tells (candump.h). false when it could
    // not be written, with the reason in `error`.
    bool write(std::chrono::microseconds wall_time, std::string_view interface, const Frame &frame,
               std::string &error);

    const std::string &path() const { return path_; }
    Format format() const { return format_; }

private:
    struct Closer {
        void operator()(std::FILE *file) const { std::fclose(file); }
    };
    TraceFile(std::string path, Format format, std::FILE *file) : path_(std::move(path)), format_(format), file_(file) {}

    bool put(const std::string &bytes, std::string &error);

    std::string path_;
    Format format_;
    std::unique_ptr<std::FILE, Closer> file_;
};

}  // namespace lorvex
