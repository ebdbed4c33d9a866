/*
 * Runs a program's entry function on a thread of its own. The constructor resets the front end's
 * state before the thread starts, so the program begins with it in place. The destructor posts a
 * quit if the program still runs, waits for the finished mark, then joins and closes the device
 * handles.
 */
#include <w32layer/program_thread.h>

#include "device_handles.h"
#include "front_end.h"
#include "message_queue.h"

#include <cstdio>
#include <cstdlib>

namespace w32layer {

ProgramThread::ProgramThread(WinMainEntry entry, ClockKind kind, BaseUnitsOf base_units)
{
    front_end::reset_program_state(kind);
    front_end::set_base_units(std::move(base_units));
    thread_ = std::thread([this, entry] {
        char command_line[] = "";
        exit_code_ = entry(front_end::program_instance(), nullptr, command_line, 1 /* SW_SHOWNORMAL */);
        message_queue::mark_program_finished();
    });
}

ProgramThread::~ProgramThread()
{
    using namespace std::chrono_literals;
    if (!message_queue::program_finished())
        message_queue::post_quit(0);
    // The bounded wait comes first because join() alone would block for ever on a program that
    // ignores the quit.
    if (!message_queue::wait_until_finished(5s)) {
        std::fprintf(stderr, "win32 layer: the program has not ended within 5 s of WM_QUIT\n");
        std::abort();
    }
    thread_.join();
    close_all_device_handles();
}

bool ProgramThread::finished() const
{
    return message_queue::program_finished();
}

int ProgramThread::exit_code() const
{
    return exit_code_;
}

}  // namespace w32layer
