// How fast the slcan back end carries a burst over TCP to an adapter on this machine, each
// way: prints frames per second.
//
//   build/bench/slcan_burst_bench [FRAMES]      (default 100000)
#include "fake_adapter.h"
#include "slcan_back_end.h"
#include "slcan_codec.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

// Times the two directions one after the other over a single connection. The exit code is 0 only
// if every frame arrived both ways, so a fast but lossy run counts as a failure.
int main(int argc, char **argv)
{
    using Clock = std::chrono::steady_clock;
    int count = argc > 1 ? std::atoi(argv[1]) : 100'000;
    program_tests::FakeAdapter adapter(program_tests::FakeAdapter::Line::tcp);
    // Atomic, because the back end's callback counts up while main polls the value.
    std::atomic<int> received{0};
    auto back_end = lorvex::make_slcan_back_end({adapter.bus().substr(6), [&](const lorvex::Frame &) { received++; },
                                                 lorvex::layer_clock(),
                                                 [](const std::string &line) { std::fprintf(stderr, "%s\n", line.c_str()); }});
    if (back_end->claim() || !back_end->open())
        return 1;

    // Frames and their encoded text are built before either clock starts, which keeps that work
    // out of the figures.
    std::vector<lorvex::Frame> frames(static_cast<std::size_t>(count));
    std::string bytes;
    for (int i = 0; i < count; i++) {
        // Identifiers cycle through 0x100 to 0x1FF and the first byte wraps with them: frame 300
        // has identifier 0x12C and byte 0x2C.
        frames[i].id = 0x100 + (i & 0xFF);
        frames[i].length = 8;
        frames[i].data[0] = static_cast<std::uint8_t>(i);
        bytes += lorvex::slcan::encode(frames[i]);
    }

    Clock::time_point start = Clock::now();
    for (const lorvex::Frame &frame : frames)
        back_end->send(frame);
    // The clock stops once the adapter has the frames or 60 s have passed, so the figure covers
    // delivery and not just the send calls.
    std::size_t arrived = adapter.frames(frames.size(), std::chrono::seconds(60)).size();
    double out = std::chrono::duration<double>(Clock::now() - start).count();

    start = Clock::now();
    adapter.send_bytes(bytes);
    // Polling in 100 µs sleeps can add about one sleep to the measured time.
    while (received < count && Clock::now() - start < std::chrono::seconds(60))
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    double in = std::chrono::duration<double>(Clock::now() - start).count();

    std::printf("program to adapter: %zu of %d frames (8 data bytes) in %.3f s: %.0f frames/s\n", arrived, count, out,
                arrived / out);
    std::printf("adapter to program: %d of %d frames in %.3f s: %.0f frames/s\n", received.load(), count, in,
                received / in);
    back_end->close();
    back_end->release();
    return arrived == frames.size() && received == count ? 0 : 1;
}
