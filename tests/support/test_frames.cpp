/*
 * Builds frames from literal values; data_frame() is any_frame() with both flags off and the
 * length taken from the data.
 */
#include "test_frames.h"

namespace program_tests {

lorvex::Frame any_frame(std::uint32_t id, bool extended, bool remote, std::initializer_list<std::uint8_t> data,
                        int length)
{
    lorvex::Frame frame;
    frame.id = id;
    frame.extended = extended;
    frame.rtr = remote;
    // A negative length means "as many as the data"; a given one stands unchecked, so {} with
    // length 2 makes a remote frame of length 2.
    frame.length = static_cast<std::uint8_t>(length < 0 ? data.size() : length);
    int i = 0;
    for (std::uint8_t byte : data)
        frame.data[i++] = byte;
    return frame;
}

lorvex::Frame data_frame(std::uint32_t id, std::initializer_list<std::uint8_t> data)
{
    return any_frame(id, false, false, data);
}

}  // namespace program_tests
