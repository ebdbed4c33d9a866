#include "trace_file.h"

#include <cerrno>
#include <cstring>

namespace lorvex {

std::optional<TraceFile> TraceFile::open(const std::string &path, std::string &error)
{
    std::FILE *file = std::fopen(path.c_str(), "a");
    if (!file) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    return TraceFile(path, file);
}

bool TraceFile::write(const std::string &line, std::string &error)
{
    errno = 0;
    if (std::fputs(line.c_str(), file_.get()) < 0 || std::fflush(file_.get()) != 0) {
        error = errno ? std::strerror(errno) : "write failed";
        return false;
    }
    return true;
}

}  // namespace lorvex
