// Windows of the program's own class: registration, creation, placement and the close box.
#include "window_test.h"

#include "window_placement.h"

#include <string>
#include <vector>

namespace {

using window_fixture::messages;
using window_fixture::record;
using window_fixture::script;

using CoreWindowTest = WindowTest;

TEST_F(CoreWindowTest, CreationSendsNcCreateCreateSizeAndMoveAndShowingPaintsOnce)
{
    std::size_t painted_before_loop = 0;
    // The callback runs before the message loop, so a paint counted here cannot have come from the
    // loop.
    script.after_show = [&painted_before_loop](HWND) { painted_before_loop = record.paints.size(); };
    start();
    EXPECT_EQ(painted_before_loop, 1u);  // UpdateWindow painted at once
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(session->main_window(), window());
    EXPECT_EQ(session->window_text(window()), "Fen\xEAtre d'essai");
    // WM_SIZE and WM_MOVE follow WM_CREATE, so the program has done its own set-up before it
    // learns its size and place.
    EXPECT_EQ(messages(), (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_PAINT, WM_ERASEBKGND}));
    // Three quarters of the 1024 x 768 screen, less the sizing border and the caption.
    SIZE client = session->client_size(window());
    EXPECT_EQ(client.cx, 760);
    EXPECT_EQ(client.cy, 550);
    EXPECT_EQ(window_fixture::events_of(WM_SIZE)[0].lparam, MAKELPARAM(760, 550));
    EXPECT_EQ(window_fixture::events_of(WM_SIZE)[0].wparam, static_cast<WPARAM>(SIZE_RESTORED));
    // WM_MOVE carries the client area's corner, not the window's: the window sits at (26, 26), and
    // its frame adds 4 across and 22 down.
    EXPECT_EQ(window_fixture::events_of(WM_MOVE)[0].lparam, MAKELPARAM(30, 48));
}

TEST_F(CoreWindowTest, PlacesWindowsWhereTheyAskOrWhereWindowsWould)
{
    struct Case {
        const char *name;
        DWORD style;
        int x, y, width, height;
        // How far down the cascade a default place lies: each step moves the window by 26 both
        // ways, as from 30 to 56.
        int cascade;
        RECT client;
    };
    const int D = CW_USEDEFAULT;
    // The sizing frame takes 4 on each side and 22 at the top, so 300 x 200 at (100, 50) leaves
    // 104..396 by 72..246. A default x makes y irrelevant, and a default width does the same for
    // height, so the zeros in the second row are ignored. A window smaller than its frame gets an
    // empty client area, never a negative one.
    const Case cases[] = {
        {"default", WS_OVERLAPPEDWINDOW, D, D, D, D, 0, {30, 48, 790, 598}},
        {"second default", WS_OVERLAPPEDWINDOW, D, 0, D, 0, 1, {56, 74, 816, 624}},
        {"given", WS_OVERLAPPEDWINDOW, 100, 50, 300, 200, 0, {104, 72, 396, 246}},
        {"default place, given size", WS_OVERLAPPEDWINDOW, D, D, 300, 200, 0, {30, 48, 322, 222}},
        {"dialog frame", WS_POPUP | WS_CAPTION, 10, 10, 100, 100, 0, {13, 31, 107, 107}},
        {"pop-up takes defaults as 0", WS_POPUP, D, D, D, D, 0, {0, 0, 0, 0}},
        {"smaller than its frame", WS_OVERLAPPEDWINDOW, 0, 0, 5, 5, 0, {4, 22, 4, 22}},
    };
    for (const Case &c : cases) {
        RECT client = w32layer::top_level_client(c.style, c.x, c.y, c.width, c.height, SIZE{1024, 768}, c.cascade);
        EXPECT_EQ(client.left, c.client.left) << c.name;
        EXPECT_EQ(client.top, c.client.top) << c.name;
        EXPECT_EQ(client.right, c.client.right) << c.name;
        EXPECT_EQ(client.bottom, c.client.bottom) << c.name;
    }
}

TEST_F(CoreWindowTest, MinusOneFromWmCreateDestroysTheWindowAndCreationFails)
{
    // Creation breaks off at WM_CREATE, so no size, move or paint message follows, and the program
    // gets a null handle.
    script.create_result = -1;
    start();
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(messages(), (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_DESTROY}));
    EXPECT_EQ(session->main_window(), nullptr);
    ASSERT_TRUE(session->finished());  // its WM_DESTROY posted the quit message
    EXPECT_EQ(session->exit_code(), 0);
}

TEST_F(CoreWindowTest, AClassIsRegisteredOnceAndFoundByNameInAnyCase)
{
    std::vector<std::string> notes;
    script.after_show = [&notes](HWND window) {
        WNDCLASSA again = {};
        again.lpfnWndProc = DefWindowProcA;
        again.lpszClassName = "ESSAI";
        // "ESSAI" differs from the registered name in case alone, so it counts as the same class:
        // the atom is 0 and the error is ERROR_CLASS_ALREADY_EXISTS (1410).
        ATOM atom = RegisterClassA(&again);
        notes.push_back("register again: " + std::to_string(atom) + " error " + std::to_string(GetLastError()));
        // The program's window is passed as the owner, which ties the new window's life to it.
        HWND other = CreateWindowExA(0, "essai", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, window, NULL, NULL, NULL);
        notes.push_back(other ? "lower case: created" : "lower case: failed");
        // A name that was never registered gives ERROR_CANNOT_FIND_WND_CLASS (1407).
        HWND unknown = CreateWindowExA(0, "Inconnue", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, NULL, NULL, NULL, NULL);
        notes.push_back("unknown: " + std::to_string(unknown == NULL) + " error " + std::to_string(GetLastError()));
    };
    start();
    EXPECT_EQ(notes, (std::vector<std::string>{"register again: 0 error 1410", "lower case: created",
                                               "unknown: 1 error 1407"}));
}

TEST_F(CoreWindowTest, TheCloseBoxGivesWmCloseThenWmDestroyAndTheLoopEnds)
{
    start();
    // Forgets the creation messages, so that the comparison below sees the closing alone.
    record.events.clear();
    session->click_close_box();
    // Each message leads to the next: default handling turns the system command into WM_CLOSE and
    // then destroys the window, and WM_DESTROY posts the quit that ends the loop.
    EXPECT_EQ(messages(), (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
    ASSERT_TRUE(session->finished());
    EXPECT_EQ(session->exit_code(), 0);
    EXPECT_FALSE(IsWindow(window()));
}

}  // namespace
