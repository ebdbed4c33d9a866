// The program thread's queue: posting from any thread, order, and the quit state.
#include "layer_test.h"

#include "message_queue.h"

#include <poll.h>

#include <map>
#include <thread>
#include <vector>

namespace {

using CoreQueueTest = LayerTest;

// Private messages start at WM_USER + 2 because dialogs already use the first two values, for
// DM_GETDEFID and DM_SETDEFID.
constexpr UINT WM_TEST_FIRST = WM_USER + 2;
constexpr UINT WM_TEST_LATER = WM_USER + 3;
constexpr UINT WM_TEST_COUNT = WM_USER + 4;

TEST_F(CoreQueueTest, PostedMessagesComeBeforeWmQuitWhateverTheOrderOfPosting)
{
    // The dialog's own WM_DESTROY must not post a quit here, so that the exit code can come from
    // the PostQuitMessage(5) below.
    fixture::script.quit_on_destroy = false;
    fixture::script.on_command = [](HWND dialog, int id, int) {
        if (id != fixture::SEND)
            return false;
        for (int i = 0; i < 3; i++)
            PostMessageA(dialog, WM_TEST_FIRST, i, 0);
        // Quitting is a state of the queue, not an entry in it: WM_QUIT is handed out once no
        // posted message is left. The message posted after this call is therefore still handled.
        PostQuitMessage(5);
        PostMessageA(dialog, WM_TEST_LATER, 0, 0);
        return true;
    };
    start();
    fixture::record.events.clear();
    session->click_button(fixture::SEND);

    std::vector<UINT> messages;
    for (const fixture::Event &event : fixture::record.events)
        messages.push_back(event.message);
    // WM_DESTROY comes last: the quit ends the dialog's loop after the posted messages have run,
    // and the dialog is then destroyed with result 0.
    EXPECT_EQ(messages, (std::vector<UINT>{WM_COMMAND, WM_TEST_FIRST, WM_TEST_FIRST, WM_TEST_FIRST,
                                           WM_TEST_LATER, WM_DESTROY}));
    ASSERT_TRUE(session->finished());
    EXPECT_EQ(session->exit_code(), 5);
    EXPECT_EQ(fixture::record.dialog_result, 0);
}

TEST_F(CoreQueueTest, MessagesPostedFromManyThreadsAreAllHandledInEachThreadsOrder)
{
    constexpr int threads = 4;
    constexpr int per_thread = 250;
    start();
    HWND target = dialog();
    std::vector<std::thread> posters;
    // The thread's number travels in wparam and its running count in lparam, which lets the
    // receiving side sort the messages out again.
    for (int t = 0; t < threads; t++)
        posters.emplace_back([target, t] {
            for (int i = 0; i < per_thread; i++)
                PostMessageA(target, WM_TEST_COUNT, t, i);
        });
    // Joining before settle() guarantees that all 4 x 250 = 1000 messages are in the queue before
    // it is drained.
    for (std::thread &poster : posters)
        poster.join();
    session->settle();

    // Messages of different threads may interleave in any way, so they are grouped by sender and
    // the order is checked within each group.
    std::map<WPARAM, std::vector<LPARAM>> received;
    for (const fixture::Event &event : fixture::events_of(WM_TEST_COUNT))
        received[event.wparam].push_back(event.lparam);
    ASSERT_EQ(received.size(), static_cast<std::size_t>(threads));
    for (auto &[thread, sequence] : received) {
        ASSERT_EQ(sequence.size(), static_cast<std::size_t>(per_thread)) << "thread " << thread;
        for (int i = 0; i < per_thread; i++)
            EXPECT_EQ(sequence[i], i) << "thread " << thread;
    }
}

TEST_F(CoreQueueTest, PostingToAWindowThatIsNotThereFails)
{
    fixture::script.on_command = [](HWND dialog, int id, int) {
        if (id != fixture::SEND)
            return false;
        EndDialog(dialog, 1);
        return true;
    };
    fixture::script.quit_on_destroy = false;
    start();
    // The handle is read while the dialog still exists, since the click ends it.
    HWND stale = dialog();
    session->click_button(fixture::SEND);
    ASSERT_FALSE(IsWindow(stale));
    // One handle of a destroyed window, one made-up value and INVALID_HANDLE_VALUE. Null is not
    // among them, because posting to null addresses the thread itself, as the next test does.
    const HWND windows[] = {stale, reinterpret_cast<HWND>(0x1234), static_cast<HWND>(INVALID_HANDLE_VALUE)};
    for (HWND window : windows) {
        // Clearing the error first keeps the code left by the previous handle from passing for
        // this one's.
        SetLastError(0);
        EXPECT_FALSE(PostMessageA(window, WM_TEST_COUNT, 0, 0));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    }
}

TEST_F(CoreQueueTest, TheQueuesDescriptorIsReadableOnceSomethingIsPosted)
{
    // Ending the dialog during its initialisation lets the program finish within start().
    fixture::script.on_init = [](HWND dialog) { EndDialog(dialog, 1); };
    start();
    ASSERT_TRUE(session->finished());  // nothing drains the queue any more
    // With a timeout of 0, poll() returns at once with the number of ready descriptors: 0 for the
    // empty queue, then 1 after the post.
    pollfd readable{w32layer::message_queue::event_fd(), POLLIN, 0};
    ASSERT_EQ(poll(&readable, 1, 0), 0);
    PostMessageA(nullptr, WM_TEST_COUNT, 0, 0);
    EXPECT_EQ(poll(&readable, 1, 0), 1);
}

TEST_F(CoreQueueTest, GetMessageRefusesFilters)
{
    fixture::script.on_init = [](HWND dialog) {
        MSG msg;
        testing::internal::CaptureStderr();
        // A window filter is refused with -1 and ERROR_INVALID_PARAMETER (87), plus a message on
        // stderr. As -1 is nonzero, a loop testing the result for plain truth would carry on.
        BOOL got = GetMessageA(&msg, dialog, 0, 0);
        std::string said = testing::internal::GetCapturedStderr();
        fixture::record.notes.push_back(std::to_string(got) + " " + std::to_string(GetLastError()));
        fixture::record.notes.push_back(said.empty() ? "silent" : "said why");
    };
    start();
    EXPECT_EQ(fixture::record.notes, (std::vector<std::string>{"-1 87", "said why"}));
}

}  // namespace
