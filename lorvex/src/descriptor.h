// File descriptors of the real buses: owned, written with a bound on the wait, and read by a
// thread of their own.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace lorvex {

class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() { reset(); }
    UniqueFd(UniqueFd &&other) noexcept : fd_(other.release()) {}
    UniqueFd &operator=(UniqueFd &&other) noexcept
    {
        if (this != &other) {
            reset();
            fd_ = other.release();
        }
        return *this;
    }

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int release()
    {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void reset();

private:
    int fd_ = -1;
};

// The text of errno value `error`.
std::string error_text(int error);

// Writes all of `bytes` to the non-blocking `fd`, waiting at most `limit` for room. The errno
// value when it could not (ETIMEDOUT when the room never came), else 0.
int write_all(int fd, std::string_view bytes, std::chrono::milliseconds limit);

// Reads `fd` on a thread of its own until stopped or until the descriptor fails or ends:
// `data` gets each read's bytes (one record per read on a packet socket), `gone` is called
// once with the reason when reading ends by itself.
class DescriptorReader {
public:
    using DataHandler = std::function<void(const std::uint8_t *bytes, std::size_t count)>;
    using GoneHandler = std::function<void(const std::string &reason)>;

    DescriptorReader(int fd, DataHandler data, GoneHandler gone);
    // Stops the thread and waits for it; the handlers are not called after.
    ~DescriptorReader();
    DescriptorReader(const DescriptorReader &) = delete;
    DescriptorReader &operator=(const DescriptorReader &) = delete;

private:
    void run(int fd);

    DataHandler data_;
    GoneHandler gone_;
    UniqueFd stop_read_, stop_write_;
    std::thread thread_;
};

}  // namespace lorvex
