// The trace file: one candump log line per frame, each written through at once, so that the
// trace is complete up to the last frame even if the program is killed.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace lorvex {

class TraceFile {
public:
    // Opens `path` for appending; nothing when it cannot, with the reason in `error`.
    static std::optional<TraceFile> open(const std::string &path, std::string &error);

    // false when the line could not be written, with the reason in `error`.
    bool write(const std::string &line, std::string &error);

    const std::string &path() const { return path_; }

private:
    struct Closer {
        void operator()(std::FILE *file) const { std::fclose(file); }
    };
    TraceFile(std::string path, std::FILE *file) : path_(std::move(path)), file_(file) {}

    std::string path_;
    std::unique_ptr<std::FILE, Closer> file_;
};

}  // namespace lorvex
