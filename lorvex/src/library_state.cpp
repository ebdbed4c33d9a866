/*
 * Carries a driver load, its bus, the window registration and the queue of received frames through
 * the program's calls and the back end's deliveries. Loading the driver comes first, then opening
 * the bus; sends and back-end deliveries are dropped or refused until both are done. Methods
 * change the state under the mutex, copy out what they need and unlock before they call the back
 * end or post to the window. Since the state may change meanwhile, each load has a number, and
 * code that comes back to the state compares it before touching the load.
 */
#include "library_state.h"

#include "back_end_registry.h"
#include "candump.h"
#include "record_codec.h"
#include "settings.h"

#include <algorithm>
#include <exception>
#include <string>

namespace lorvex {

// The object behind the driver's handle: closing the handle destroys it, which releases the
// driver, unless the library has forgotten that load since.
class LibraryState::DriverHandle {
public:
    DriverHandle(std::weak_ptr<LibraryState> state, std::uint64_t id) : state_(std::move(state)), id_(id) {}
    ~DriverHandle()
    {
        // The lock fails once the library state is gone, and then there is nothing left to
        // release.
        if (std::shared_ptr<LibraryState> state = state_.lock())
            state->release_driver(id_);
    }
    DriverHandle(const DriverHandle &) = delete;
    DriverHandle &operator=(const DriverHandle &) = delete;

private:
    std::weak_ptr<LibraryState> state_;
    std::uint64_t id_;
};

LibraryState::LibraryState(Surroundings surroundings) : surroundings_(std::move(surroundings)) {}

std::shared_ptr<void> LibraryState::load_driver()
{
    std::unique_lock lock(mutex_);
    calls_.driver_loads++;
    if (loaded_ || loading_)
        return nullptr;
    // Preparing runs without the mutex, so this flag holds the place: a second load arriving
    // meanwhile fails instead of claiming the interface too.
    loading_ = true;
    std::uint64_t id = ++last_load_;
    lock.unlock();

    std::optional<Loaded> prepared;
    try {
        prepared = prepare_load(id);
    } catch (const std::exception &error) {
        // Out of threads, descriptors or memory: the load fails like any other, and the
        // next one may try again.
        surroundings_.report(std::string("lorvex: the driver cannot be loaded: ") + error.what());
    }

    // The flag is cleared on failure as well, or no later load could succeed.
    lock.lock();
    loading_ = false;
    if (!prepared)
        return nullptr;
    loaded_ = std::move(prepared);
    return std::make_shared<DriverHandle>(weak_from_this(), id);
}

// Builds a complete load without touching the shared state, so a failure at any step leaves the
// library unloaded. Runs without the mutex, since it calls the back end.
std::optional<LibraryState::Loaded> LibraryState::prepare_load(std::uint64_t id)
{
    std::variant<Settings, std::string> read = read_settings();
    if (const std::string *error = std::get_if<std::string>(&read)) {
        surroundings_.report(*error);
        return std::nullopt;
    }
    const Settings &settings = std::get<Settings>(read);

    Loaded loaded{id, nullptr, false, std::nullopt};
    if (!settings.trace_file.empty()) {
        std::string reason;
        loaded.trace = TraceFile::open(settings.trace_file, reason);
        if (!loaded.trace) {
            surroundings_.report(trace_error(settings.trace_file, reason));
            return std::nullopt;
        }
    }

    // The state owns the back end, which is handed this sink; a strong pointer here could form a
    // cycle that keeps both alive.
    std::weak_ptr<LibraryState> self = weak_from_this();
    FrameSink deliver = [self, id](const Frame &frame) {
        if (std::shared_ptr<LibraryState> state = self.lock())
            state->receive_from(id, frame);
    };
    const BackEndKind *kind = find_back_end(back_end_kinds(), settings.back_end);
    loaded.back_end = kind->make({settings.argument, std::move(deliver), surroundings_.clock, surroundings_.report});
    // claim gives the reason when it fails and nothing when it succeeds.
    if (std::optional<std::string> why = loaded.back_end->claim()) {
        surroundings_.report(*why);
        return std::nullopt;
    }
    return loaded;
}

// Call without the mutex, on a load already moved out of loaded_, so that no other call can start
// using it. The bus is closed before the interface is given up.
void LibraryState::shut(Loaded &loaded)
{
    if (loaded.bus_open)
        loaded.back_end->close();
    loaded.back_end->release();
}

void LibraryState::release_driver(std::uint64_t id)
{
    std::unique_lock lock(mutex_);
    // A handle that outlived a reset carries an old number: if load 1 was forgotten and load 2 is
    // in place, closing handle 1 changes nothing.
    if (!loaded_ || loaded_->id != id)
        return;
    calls_.driver_releases++;
    Loaded released = std::move(*loaded_);
    loaded_.reset();
    lock.unlock();
    shut(released);
}

int LibraryState::open_bus()
{
    std::unique_lock lock(mutex_);
    calls_.opens++;
    if (!loaded_)
        return 1;
    if (loaded_->bus_open)
        return 0;
    // Open before the back end is asked, so that a frame it receives at once is taken.
    loaded_->bus_open = true;
    // The copy keeps the back end alive if the driver is released while open runs without the
    // mutex.
    std::shared_ptr<BackEnd> back_end = loaded_->back_end;
    std::uint64_t id = loaded_->id;
    lock.unlock();

    if (back_end->open())
        return 0;
    lock.lock();
    // Undone only on the same load; a newer one may have been put in place during the call.
    if (loaded_ && loaded_->id == id)
        loaded_->bus_open = false;
    return 1;
}

int LibraryState::close_bus()
{
    std::unique_lock lock(mutex_);
    calls_.closes++;
    if (!loaded_ || !loaded_->bus_open)
        return 1;
    loaded_->bus_open = false;
    std::shared_ptr<BackEnd> back_end = loaded_->back_end;
    lock.unlock();
    back_end->close();
    return 0;
}

// Each success gives a new reception number, which makes the previous one useless to fetch. Frames
// that came before the registration stay queued and are announced to the new window.
int LibraryState::register_window(HWND window, UINT message)
{
    std::unique_lock lock(mutex_);
    calls_.registrations++;
    if (refuse_registrations_)
        return -1;
    lock.unlock();
    if (!surroundings_.is_window(window))
        return -1;

    lock.lock();
    registration_ = {window, message, ++last_reception_};
    announce_failure_reported_ = false;
    Registration to = registration_;
    // fetch does not lower unannounced_, so the count can exceed what still waits: with 3 failed
    // announcements and 2 of those frames fetched since, one message is owed, not 3.
    std::size_t owed = std::min(unannounced_, waiting_.size());
    unannounced_ = 0;
    lock.unlock();
    announce(to, owed);
    return to.reception;
}

int LibraryState::send(const std::uint8_t *bytes)
{
    std::unique_lock lock(mutex_);
    calls_.sends++;
    if (!bytes)
        return 1;
    Record record;
    std::copy_n(bytes, record.size(), record.begin());
    std::optional<Frame> frame = record_to_frame(record);
    if (!frame || !loaded_ || !loaded_->bus_open)
        return 1;
    std::shared_ptr<BackEnd> back_end = loaded_->back_end;
    std::uint64_t id = loaded_->id;
    // Taken before the hand-over, so the traced time of a request is not later than that of its
    // reply.
    std::chrono::microseconds at = wall_now();
    sends_under_way_++;
    lock.unlock();

    bool sent = back_end->send(*frame);
    lock.lock();
    sends_under_way_--;
    // Only frames the back end accepted are traced, and only in the trace of the load that sent
    // them.
    if (sent && loaded_ && loaded_->id == id)
        trace(sent_interface, *frame, at);
    // Needed after a failed send too, or frames held back during it would stay untraced.
    trace_held_back();
    return sent ? 0 : 1;
}

int LibraryState::fetch(int reception, std::uint8_t *bytes)
{
    std::lock_guard lock(mutex_);
    calls_.fetches++;
    // Without a registration the current number is 0, so 0 must be refused separately or it would
    // match.
    if (!bytes || reception == 0 || reception != registration_.reception || waiting_.empty())
        return 1;
    Record record = frame_to_record(waiting_.front());
    waiting_.pop_front();
    std::copy(record.begin(), record.end(), bytes);
    return 0;
}

void LibraryState::take_frame(const Frame &frame)
{
    std::unique_lock lock(mutex_);
    queue(frame, lock);
}

void LibraryState::receive_from(std::uint64_t id, const Frame &frame)
{
    std::unique_lock lock(mutex_);
    // A closed bus, or a driver released since, receives nothing.
    if (!loaded_ || loaded_->id != id || !loaded_->bus_open)
        return;
    queue(frame, lock);
}

// Expects `lock` to hold the mutex. With a window registered it returns unlocked; otherwise the
// lock is still held and the caller's destructor frees it. The frame is queued before it is
// announced, so a window that reacts at once finds it.
void LibraryState::queue(const Frame &frame, std::unique_lock<std::mutex> &lock)
{
    waiting_.push_back(frame);
    trace_received(frame);
    if (registration_.reception == 0) {
        unannounced_++;
        return;
    }
    Registration to = registration_;
    lock.unlock();
    announce(to, 1);
}

// Call without the mutex: a failed post locks it here to count the frame as unannounced. One
// message is posted per frame, and failures are reported once per registration.
void LibraryState::announce(const Registration &to, std::size_t count)
{
    for (std::size_t i = 0; i < count; i++) {
        if (surroundings_.announce(to.window, to.message))
            continue;
        // The frame still waits; a later registration announces it again.
        std::lock_guard lock(mutex_);
        unannounced_++;
        if (!announce_failure_reported_) {
            announce_failure_reported_ = true;
            surroundings_.report("lorvex: a received frame could not be announced to the registered window; "
                                 "it waits to be fetched");
        }
    }
}

// Expects the mutex to be held, so `report` must not call back into the library. The first failed
// write drops the trace, while the bus goes on working.
void LibraryState::trace(std::string_view interface, const Frame &frame, std::chrono::microseconds at)
{
    if (!loaded_ || !loaded_->trace)
        return;
    std::string reason;
    if (loaded_->trace->write(at, interface, frame, reason))
        return;
    surroundings_.report(trace_error(loaded_->trace->path(), reason) + "; tracing stops");
    loaded_->trace.reset();
}

void LibraryState::trace_received(const Frame &frame)
{
    // A request handed over at 100 µs whose reply arrives at 120 µs, before send returns, is
    // written as tx 100, then rx 120. The arrival time is stored now, so waiting does not alter
    // it.
    if (sends_under_way_ > 0)
        received_during_send_.push_back({frame, wall_now()});
    else
        trace(received_interface, frame, wall_now());
}

void LibraryState::trace_held_back()
{
    // With overlapping sends, the last one to finish writes the held frames.
    if (sends_under_way_ > 0)
        return;
    for (const HeldBack &held : received_during_send_)
        trace(received_interface, held.frame, held.at);
    received_during_send_.clear();
}

std::chrono::microseconds LibraryState::wall_now() const
{
    return surroundings_.wall_at_start + surroundings_.clock.now();
}

void LibraryState::reset(bool refuse_registrations)
{
    // last_load_ is left alone, so that old handles never match a later load. sends_under_way_ is
    // left too, because sends still running will lower it themselves.
    std::unique_lock lock(mutex_);
    std::optional<Loaded> forgotten = std::move(loaded_);
    loaded_.reset();
    registration_ = {};
    last_reception_ = 0;
    refuse_registrations_ = refuse_registrations;
    waiting_.clear();
    unannounced_ = 0;
    received_during_send_.clear();
    announce_failure_reported_ = false;
    calls_ = {};
    lock.unlock();
    if (forgotten)
        shut(*forgotten);
}

test_bus::Calls LibraryState::calls() const
{
    std::lock_guard lock(mutex_);
    return calls_;
}

}  // namespace lorvex
