// The state behind the five functions: the loaded driver and its back end, the bus, the
// registered window, and the received frames waiting to be fetched.
//
// The functions run on the program's thread; back ends deliver frames from any thread. One
// mutex guards everything here, and it is never held while calling a back end or the window
// system, so that neither can call back into a locked library.
#pragma once

#include "back_end.h"
#include "frame.h"
#include "trace_file.h"
#include "../testing/test_bus.h"

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace lorvex {

// What the library reaches outside itself.
struct Surroundings {
    std::function<bool(HWND)> is_window;
    std::function<bool(HWND, UINT)> announce;         // posts the notification to the window
    std::function<void(const std::string &)> report;  // one line for the user
    BusClock clock;
    // Wall-clock time at library start, since the epoch: a frame is traced at this plus the
    // clock, so that a trace on the virtual clock reads the same on every run but for its start.
    std::chrono::microseconds wall_at_start;
};

class LibraryState : public std::enable_shared_from_this<LibraryState> {
public:
    // Owned through a shared_ptr: the driver's handle and the back ends refer to it weakly.
    explicit LibraryState(Surroundings surroundings);

    // Loading the driver (CreateFileA on its device): reads the settings, opens the trace,
    // makes the back end and has it claim its interface. The handle's object is returned;
    // destroying it releases the driver. Nothing when the driver cannot load (a bad setting,
    // reported once; the interface cannot be claimed; the driver is loaded already).
    std::shared_ptr<void> load_driver();

    // The five functions; see lorvex.h. A record is 13 bytes.
    int open_bus();
    int register_window(HWND window, UINT message);
    int send(const std::uint8_t *record);
    int fetch(int reception, std::uint8_t *record);
    int close_bus();

    // A frame received now, whatever the bus: queued and announced.
    void take_frame(const Frame &frame);

    // Back to the state at library start: driver released (without counting), frames and
    // registration forgotten, calls at 0. While `refuse_registrations`, CAN_SetWMes fails.
    void reset(bool refuse_registrations = false);
    test_bus::Calls calls() const;

private:
    struct Loaded {
        std::uint64_t id;                   // which load, so a stale handle releases nothing
        std::shared_ptr<BackEnd> back_end;
        bool bus_open = false;
        std::optional<TraceFile> trace;
    };
    struct Registration {
        HWND window = nullptr;
        UINT message = 0;
        int reception = 0;                  // 0: none
    };
    class DriverHandle;

    std::optional<Loaded> prepare_load(std::uint64_t id);
    void release_driver(std::uint64_t id);
    void receive_from(std::uint64_t id, const Frame &frame);
    void queue(const Frame &frame, std::unique_lock<std::mutex> &lock);
    void announce(const Registration &to, std::size_t count);
    void trace(std::string_view interface, const Frame &frame, std::chrono::microseconds at);
    void trace_received(const Frame &frame);
    void trace_held_back();
    std::chrono::microseconds wall_now() const;
    static void shut(Loaded &loaded);

    const Surroundings surroundings_;
    mutable std::mutex mutex_;
    std::optional<Loaded> loaded_;
    bool loading_ = false;
    std::uint64_t last_load_ = 0;
    Registration registration_;
    int last_reception_ = 0;
    bool refuse_registrations_ = false;
    std::deque<Frame> waiting_;
    std::size_t unannounced_ = 0;            // waiting frames no window has been told of
    // A reply may come in while its request is still being handed to the bus: it is traced
    // once the request is, so that the trace reads in the order of the wire.
    int sends_under_way_ = 0;
    struct HeldBack {
        Frame frame;
        std::chrono::microseconds at;
    };
    std::vector<HeldBack> received_during_send_;
    bool announce_failure_reported_ = false;
    test_bus::Calls calls_;
};

// The state behind the five functions of this library.
LibraryState &library();

}  // namespace lorvex
