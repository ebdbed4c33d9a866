/*
 * Appends frames to a trace on disk as pcap records or candump lines, the format being picked from
 * the path's ending. Opening settles the pcap header before a TraceFile is handed out, so a later
 * write only has to encode one frame and append it. The header and the frames both go out through
 * put, which flushes after writing and turns a failure into a reason.
 */
#include "trace_file.h"

#include "candump.h"
#include "pcap_format.h"

#include <cerrno>
#include <cstring>

namespace lorvex {

namespace {

bool ends_with(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

std::optional<TraceFile> TraceFile::open(const std::string &path, std::string &error)
{
    Format format = ends_with(path, ".pcap") ? Format::pcap : Format::candump_log;
    std::FILE *file = std::fopen(path.c_str(), format == Format::pcap ? "a+b" : "a");
    if (!file) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    // The trace owns the file from here on, so the early returns below close it.
    TraceFile trace(path, format, file);
    if (format == Format::pcap) {
        std::string header = pcap_file_header();
        std::string start(header.size(), '\0');
        std::fseek(file, 0, SEEK_SET);
        std::size_t got = std::fread(start.data(), 1, start.size(), file);
        if (got == 0 && !trace.put(header, error))
            return std::nullopt;
        // A file shorter than the header is judged by the bytes it has.
        if (got != 0 && !is_pcap_file_header(start.substr(0, got))) {
            error = "it holds something else than a capture of CAN frames";
            return std::nullopt;
        }
        std::fseek(file, 0, SEEK_END);   // from reading to appending
    }
    return trace;
}

bool TraceFile::write(std::chrono::microseconds wall_time, std::string_view interface, const Frame &frame,
                      std::string &error)
{
    if (format_ == Format::pcap)
        return put(pcap_record(wall_time, frame), error);
    return put(candump_line(wall_time, interface, frame), error);
}

bool TraceFile::put(const std::string &bytes, std::string &error)
{
    // Cleared first, so that a short write that sets no errno does not report an older error.
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size() || std::fflush(file_.get()) != 0) {
        error = errno ? std::strerror(errno) : "write failed";
        return false;
    }
    return true;
}

}  // namespace lorvex
