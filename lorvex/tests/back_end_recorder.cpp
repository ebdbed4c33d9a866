/*
 * Gives a back end two callbacks that store its frames and report lines, and lets the test wait
 * for them by polling. One mutex guards both lists, since the callbacks may run on another thread.
 * They hold a pointer to the recorder, so it must outlive the back end made with its context.
 */
#include "back_end_recorder.h"

#include <thread>

namespace back_end_tests {

namespace {

template <class Item>
std::vector<Item> once_there(std::mutex &mutex, const std::vector<Item> &items, std::size_t count,
                             std::chrono::milliseconds limit)
{
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        {
            std::lock_guard lock(mutex);
            // Returns a copy made under the lock. A count of 0 is met at once.
            if (items.size() >= count || std::chrono::steady_clock::now() >= deadline)
                return items;
        }
        // Sleeps with the lock released, so that the callbacks can add items.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace

lorvex::BackEndContext BackEndRecorder::context(const std::string &argument)
{
    return {argument,
            [this](const lorvex::Frame &frame) {
                std::lock_guard lock(mutex_);
                delivered_.push_back(frame);
            },
            lorvex::layer_clock(),
            [this](const std::string &line) {
                std::lock_guard lock(mutex_);
                reported_.push_back(line);
            }};
}

std::vector<lorvex::Frame> BackEndRecorder::delivered_within(std::size_t count, std::chrono::milliseconds limit)
{
    return once_there(mutex_, delivered_, count, limit);
}

std::vector<std::string> BackEndRecorder::reported_within(std::size_t count, std::chrono::milliseconds limit)
{
    return once_there(mutex_, reported_, count, limit);
}

}  // namespace back_end_tests
