// The dialog manager: the window procedure of dialogs and message boxes, their keyboard
// handling, and the modal loop that both run.
#pragma once

#include <windows.h>

namespace w32layer {

// Calls the dialog's procedure; what it leaves alone gets the default dialog processing.
LRESULT CALLBACK dialog_window_procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// The dialog manager's keys for `dialog` and its controls: Esc, Enter, Tab and the
// controls' '&' mnemonics (with Alt, or alone where the focus takes no characters). True
// when `msg` was one of them and has been handled.
bool is_dialog_message(HWND dialog, const MSG &msg);

// The top-level window that a modal window opened for `window` belongs to; false when
// `window` is given but is not a window.
bool modal_owner(HWND window, HWND &owner);

// Disables `owner` for a modal window opened for it; true when it was enabled, so that
// the modal window enables it again on its way out.
bool disable_owner(HWND owner);

// Shows `dialog` unless it has already ended, runs the thread's messages until EndDialog
// ends it (a WM_QUIT ends it early and is posted again for the outer loop), enables the
// owner again when `owner_disabled`, then destroys the dialog. Returns EndDialog's result,
// 0 when it was not called.
INT_PTR run_modal(HWND dialog, HWND owner, bool owner_disabled);

}  // namespace w32layer
