// A back end made directly by a test, as the library makes it: what it delivers and reports,
// from any thread, kept for the test.
#pragma once

#include "back_end.h"

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

namespace back_end_tests {

class BackEndRecorder {
public:
    // The context for a back end with this argument, delivering and reporting here.
    lorvex::BackEndContext context(const std::string &argument);

    // The frames delivered, once `count` are there or `limit` has passed.
    std::vector<lorvex::Frame> delivered_within(std::size_t count, std::chrono::milliseconds limit);
    // The lines reported, once `count` are there or `limit` has passed.
    std::vector<std::string> reported_within(std::size_t count, std::chrono::milliseconds limit);
    std::vector<std::string> reported() { return reported_within(0, std::chrono::milliseconds(0)); }

private:
    std::mutex mutex_;
    std::vector<lorvex::Frame> delivered_;
    std::vector<std::string> reported_;
};

}  // namespace back_end_tests
