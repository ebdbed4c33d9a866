// Posting, sending and the program thread's message loop.
#include "input_state.h"
#include "message_queue.h"
#include "painting.h"
#include "window_table.h"

#include <windows.h>

#include <cstdio>

namespace w32layer {
namespace {
// Touched by the program thread only, and by a reset while no program runs.
bool shift = false;
WPARAM last_key = 0;
std::optional<char> last_typed;
}  // namespace

bool shift_down()
{
    return shift;
}

// A key other than the last one taken gets nullopt, so that TranslateMessage falls back on its own
// table.
std::optional<char> typed_character(WPARAM key)
{
    return key == last_key ? last_typed : std::nullopt;
}

void track_key(const message_queue::QueuedMessage &input)
{
    const MSG &msg = input.msg;
    if ((msg.message == WM_KEYDOWN || msg.message == WM_KEYUP) && msg.wParam == VK_SHIFT)
        shift = msg.message == WM_KEYDOWN;
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
        last_key = msg.wParam;
        last_typed = input.typed;
    }
}

void reset_input_state()
{
    shift = false;
    last_key = 0;
    last_typed.reset();
}

}  // namespace w32layer

using namespace w32layer;

BOOL WINAPI PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    // A null window is allowed: the message goes into the queue, and DispatchMessageA later drops
    // it.
    if (hWnd) {
        auto lock = lock_windows();
        if (!find_window_or_fail(hWnd))
            return FALSE;
    }
    message_queue::post(MSG{hWnd, Msg, wParam, lParam, 0, {}});
    return TRUE;
}

void WINAPI PostQuitMessage(int nExitCode)
{
    message_queue::post_quit(nExitCode);
}

// Runs the window procedure at once on the calling thread, past the queue. The pointer is copied
// under the table's lock and called after its release, so the procedure can take the lock itself.
LRESULT WINAPI SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    WNDPROC procedure = nullptr;
    {
        auto lock = lock_windows();
        if (Window *window = find_window(hWnd))
            procedure = window->procedure;
    }
    if (!procedure) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return procedure(hWnd, Msg, wParam, lParam);
}

BOOL WINAPI GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax)
{
    if (!lpMsg || hWnd || wMsgFilterMin || wMsgFilterMax) {
        std::fprintf(stderr, "win32 layer: GetMessageA takes a message buffer and no filter\n");
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    for (;;) {
        message_queue::QueuedMessage queued = message_queue::wait(pending_paint);
        if (queued.input) {
            // Comes before the check for a disabled window: the key state has to follow keys whose
            // message is then lost, or a Shift released there would still seem held.
            track_key(queued);
            auto lock = lock_windows();
            // Keys without a window go to whichever has the focus as they are taken, so an earlier
            // message that moves the focus counts.
            if (!queued.msg.hwnd)
                queued.msg.hwnd = keyboard_focus();
            if (!accepts_input(queued.msg.hwnd))
                continue;  // a disabled window loses the user's input
        }
        *lpMsg = queued.msg;
        return lpMsg->message != WM_QUIT;
    }
}

BOOL WINAPI TranslateMessage(const MSG *lpMsg)
{
    // A key pressed with Alt held comes as WM_SYSKEYDOWN and gives WM_SYSCHAR.
    if (!lpMsg || (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_SYSKEYDOWN))
        return FALSE;
    WPARAM key = lpMsg->wParam;
    // Zero stands for no character. Without Shift, the letter key 'Q' (81) gives 81 - 65 + 97 =
    // 113, which is 'q'.
    WPARAM character = 0;
    // Through unsigned char, a byte such as 0xE9 gives 233, where a signed char would extend to a
    // huge value.
    if (std::optional<char> typed = typed_character(key))
        character = static_cast<unsigned char>(*typed);
    else if (key == VK_BACK || key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE || key == VK_SPACE ||
             (key >= '0' && key <= '9'))
        character = key;
    else if (key >= 'A' && key <= 'Z')
        character = shift_down() ? key : key - 'A' + 'a';
    if (!character)
        return FALSE;
    UINT message = lpMsg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    // Posted messages are taken before input, so the character arrives ahead of the user's next
    // key, even one already waiting.
    message_queue::post(MSG{lpMsg->hwnd, message, character, lpMsg->lParam, 0, {}});
    return TRUE;
}

LRESULT WINAPI DispatchMessageA(const MSG *lpMsg)
{
    if (!lpMsg || !lpMsg->hwnd)
        return 0;
    return SendMessageA(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}
