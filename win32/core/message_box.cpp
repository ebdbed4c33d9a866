// Message boxes: a modal window with the text, and an OK button that Enter, Space, Esc
// and the close box all press.
#include "controls.h"
#include "dialog_manager.h"
#include "front_end.h"
#include "window_manager.h"
#include "window_table.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

namespace w32layer {
namespace {

constexpr int message_text_id = 0xFFFF;
constexpr UINT button_types = 0x0000000F;

INT_PTR CALLBACK message_box_procedure(HWND box, UINT message, WPARAM wparam, LPARAM)
{
    if (message == WM_COMMAND && (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL)) {
        EndDialog(box, IDOK);  // a box with OK alone answers OK to Esc and the close box
        return TRUE;
    }
    return FALSE;
}

struct TextSize {
    int columns = 0;
    int lines = 1;
};

TextSize measure(std::string_view text)
{
    TextSize size;
    int column = 0;
    for (char c : text) {
        if (c == '\n') {
            size.lines++;
            column = 0;
        } else {
            size.columns = std::max(size.columns, ++column);
        }
    }
    return size;
}

// Lays the box out in the system font: the text above, the OK button centred below.
HWND create_box(HWND owner, std::string text, std::string caption, UINT type)
{
    front_end::BaseUnits units = front_end::base_units("MS Sans Serif", 8);
    TextSize size = measure(text);
    LONG margin = 2 * units.x;
    LONG button_width = 50 * units.x / 4, button_height = 14 * units.y / 8;
    LONG text_width = size.columns * units.x, text_height = size.lines * units.y;
    LONG width = std::max(text_width, button_width) + 2 * margin;
    LONG button_left = (width - button_width) / 2, button_top = 2 * margin + text_height;

    auto lock = lock_windows();
    Window box;
    box.owner = owner;
    box.class_name = "#32770";
    box.procedure = dialog_window_procedure;
    box.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    box.text = std::move(caption);
    box.rect = RECT{0, 0, width, button_top + button_height + margin};
    box.dialog = DialogState{.procedure = message_box_procedure, .message_box = true, .box_type = type};
    HWND handle = add_window(std::move(box));

    Window message;
    message.parent = handle;
    message.class_name = "STATIC";
    message.procedure = default_window_procedure;
    message.style = WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX;  // an & in the text is shown
    message.id = message_text_id;
    message.text = std::move(text);
    message.rect = RECT{margin, margin, margin + text_width, margin + text_height};
    add_window(std::move(message));

    Window ok;
    ok.parent = handle;
    ok.class_name = "BUTTON";
    ok.procedure = builtin_class_procedure("BUTTON");
    ok.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
    ok.id = IDOK;
    ok.text = "OK";
    ok.rect = RECT{button_left, button_top, button_left + button_width, button_top + button_height};
    HWND button = add_window(std::move(ok));
    find_window(handle)->focus = button;
    return handle;
}

}  // namespace
}  // namespace w32layer

using namespace w32layer;

int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType)
{
    if ((uType & button_types) != MB_OK) {
        std::fprintf(stderr, "win32 layer: MessageBoxA: only boxes with OK alone (MB_OK) are supported\n");
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    HWND owner;
    if (!modal_owner(hWnd, owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // What Windows in French shows as the caption when none is given.
    HWND box = create_box(owner, lpText ? lpText : "", lpCaption ? lpCaption : "Erreur", uType);
    bool owner_disabled = disable_owner(owner);
    return static_cast<int>(run_modal(box, owner, owner_disabled));
}
