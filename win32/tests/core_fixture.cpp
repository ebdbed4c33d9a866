/*
 * Runs a small dialog program whose behaviour comes from the shared `script` and whose traffic
 * ends up in the shared `record`. `program` opens the scripted dialog, stores its result, then
 * pumps messages until WM_QUIT. The dialog procedure records a message first and calls the
 * matching hook afterwards, so an event is in the record even while its hook is still blocked in a
 * nested dialog or box. `reset` replaces both globals, so it must run while no program thread is
 * using them.
 */
#include "core_fixture.h"

#include <w32layer/clock.h>

namespace fixture {

Script script;
Record record;

void reset()
{
    script = Script();
    record = Record();
}

namespace {

void write_down(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_INITDIALOG:
    case WM_COMMAND:
    case WM_CLOSE:
    case WM_DESTROY:
        break;
    // Of the system messages only the four above are kept; everything from WM_USER up is recorded
    // as well.
    default:
        if (message < WM_USER)
            return;
    }
    record.events.push_back({dialog, message, wparam, lparam, w32layer::now()});
}

INT_PTR CALLBACK dialog_procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam)
{
    write_down(dialog, message, wparam, lparam);
    switch (message) {
    case WM_INITDIALOG:
        record.program_thread = std::this_thread::get_id();
        if (script.on_init)
            script.on_init(dialog);
        return script.focus_first;
    case WM_COMMAND:
        return script.on_command && script.on_command(dialog, LOWORD(wparam), HIWORD(wparam));
    case WM_DESTROY:
        if (script.quit_on_destroy)
            PostQuitMessage(0);
        return 0;
    }
    if (message >= WM_USER && script.on_posted)
        script.on_posted(dialog, message, wparam, lparam);
    return 0;
}

// Set before the second dialog opens, because its procedure reads it at WM_DESTROY to note the
// owner's state at that moment.
HWND second_owner = nullptr;

INT_PTR CALLBACK second_procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam)
{
    write_down(dialog, message, wparam, lparam);
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wparam) == CLOSE_SECOND) {
            EndDialog(dialog, CLOSE_SECOND);
            return 1;
        }
        return 0;
    case WM_DESTROY:
        record.notes.push_back(IsWindowEnabled(second_owner) ? "owner enabled" : "owner disabled");
        return 0;
    }
    return 0;
}

}  // namespace

int WINAPI program(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    LPCSTR name = script.dialog_name ? script.dialog_name : MAKEINTRESOURCEA(script.dialog);
    record.dialog_result = DialogBoxParamA(script.null_instance ? nullptr : instance, name, nullptr,
                                           dialog_procedure, script.init_param);
    MSG msg;
    // `GetMessageA` returns 0 on WM_QUIT, whose `wParam` is the value given to `PostQuitMessage`
    // and becomes the exit code.
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}

std::vector<Event> events_of(UINT message)
{
    std::vector<Event> events;
    for (const Event &event : record.events)
        if (event.message == message)
            events.push_back(event);
    return events;
}

INT_PTR open_second_dialog(HWND owner)
{
    second_owner = owner;
    return DialogBoxParamA(nullptr, MAKEINTRESOURCEA(SECOND), owner, second_procedure, 0);
}

}  // namespace fixture
