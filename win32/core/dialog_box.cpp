// Modal dialogs from the program's dialog templates.
#include "controls.h"
#include "dialog_manager.h"
#include "front_end.h"
#include "program_resources.h"
#include "window_manager.h"
#include "window_table.h"

#include <cstdio>
#include <string>
#include <vector>

namespace w32layer {
namespace {

// Dialog units to pixels, rounded half away from zero as Windows' MulDiv rounds.
LONG to_pixels(int units, int base, int divisor)
{
    // The product is widened so that it cannot overflow an int. Half the divisor is added away
    // from zero before the division truncates: 7 units at base 6 over 4 give (42 + 2) / 4 = 11 for
    // 10.5, and -7 units give -11.
    long long scaled = static_cast<long long>(units) * base;
    return static_cast<LONG>((scaled >= 0 ? scaled + divisor / 2 : scaled - divisor / 2) / divisor);
}

// Size is rounded apart from position, so equal controls stay equally large wherever they sit.
// With base units of 6 by 13, a size of 50 by 14 units becomes 75 by 23 pixels.
RECT pixel_rect(int x, int y, int cx, int cy, front_end::BaseUnits units)
{
    LONG left = to_pixels(x, units.x, 4), top = to_pixels(y, units.y, 8);
    return RECT{left, top, left + to_pixels(cx, units.x, 4), top + to_pixels(cy, units.y, 8)};
}

// Creates the dialog, hidden, and its controls; null with a message in `error` when the
// template names a class the layer does not have.
HWND create_dialog(const DialogTemplate &dialog, HINSTANCE instance, HWND owner, DLGPROC procedure,
                   std::string &error)
{
    // All classes are checked before the first window is added, so a refused template leaves no
    // half-made dialog to remove.
    std::vector<WNDPROC> procedures;
    for (const DialogItemTemplate &item : dialog.items) {
        WNDPROC control_procedure = builtin_class_procedure(item.window_class);
        if (!control_procedure) {
            error = "control " + std::to_string(item.id) + " has the unknown class \"" + item.window_class + '"';
            return nullptr;
        }
        procedures.push_back(control_procedure);
    }
    if (!dialog.window_class.empty()) {
        error = "dialogs of their own class \"" + dialog.window_class + "\" are not supported";
        return nullptr;
    }
    front_end::BaseUnits units = front_end::base_units(dialog.font_name, dialog.point_size);
    // Held until the last control is in: display::windows() takes the same lock and so cannot list
    // the dialog with only some of its controls.
    auto lock = lock_windows();
    Window window;
    window.owner = owner;
    window.instance = instance;
    window.class_name = "#32770";
    window.procedure = dialog_window_procedure;
    // run_modal sets WS_VISIBLE later, once WM_INITDIALOG has been handled. WS_CHILD goes because
    // the dialog is a top-level window with an owner, not a parent.
    window.style = dialog.style & ~static_cast<DWORD>(WS_VISIBLE | WS_CHILD);
    window.ex_style = dialog.ex_style;
    window.text = dialog.caption;
    window.rect = pixel_rect(dialog.x, dialog.y, dialog.cx, dialog.cy, units);
    // This state is what makes the window a dialog: EndDialog refuses a window without it, and
    // run_modal reads the result from it.
    window.dialog = DialogState{.procedure = procedure};
    HWND handle = add_window(std::move(window));
    for (std::size_t i = 0; i < dialog.items.size(); i++) {
        const DialogItemTemplate &item = dialog.items[i];
        Window control;
        control.parent = handle;
        control.instance = instance;
        control.class_name = item.window_class;
        control.procedure = procedures[i];
        control.style = item.style | WS_CHILD;
        control.ex_style = item.ex_style;
        control.id = item.id;
        control.text = item.text;
        control.rect = pixel_rect(item.x, item.y, item.cx, item.cy, units);
        add_window(std::move(control));
    }
    return handle;
}

// WM_INITDIALOG's wParam: the first control that Tab can reach.
HWND first_tab_stop(HWND dialog)
{
    auto lock = lock_windows();
    for (Window *control : children_of(dialog))
        if (control->tab_stop())
            return control->handle;
    return nullptr;
}

// Gives DialogBoxParamA's failure result; the caller sets the last error itself.
INT_PTR fail(const std::string &why)
{
    std::fprintf(stderr, "win32 layer: DialogBoxParamA: %s\n", why.c_str());
    return -1;
}

}  // namespace

}  // namespace w32layer

using namespace w32layer;

INT_PTR WINAPI DialogBoxParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent,
                               DLGPROC lpDialogFunc, LPARAM dwInitParam)
{
    // A null module handle is accepted and means the program's own templates.
    if (hInstance && hInstance != front_end::program_instance()) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return fail("the module handle is not the program's");
    }
    std::string error;
    std::optional<DialogTemplate> dialog = lpTemplateName ? load_dialog_template(lpTemplateName, error)
                                                          : std::nullopt;
    if (!dialog) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return fail(lpTemplateName ? error : "no template name");
    }
    HWND owner;
    if (!modal_owner(hWndParent, owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return -1;
    }
    HWND window = create_dialog(*dialog, hInstance, owner, lpDialogFunc, error);
    if (!window) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return fail(error);
    }
    // Done only once the dialog exists, so none of the failures above has an owner to enable
    // again.
    bool owner_disabled = disable_owner(owner);
    HWND first = first_tab_stop(window);
    // A nonzero answer asks for the focus to go to `first`; zero means that the procedure has
    // placed it itself. The procedure may have destroyed the control meanwhile, hence IsWindow.
    if (SendMessageA(window, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), dwInitParam) && first &&
        IsWindow(first))
        set_focus(first);
    return run_modal(window, owner, owner_disabled);
}

BOOL WINAPI EndDialog(HWND hDlg, INT_PTR nResult)
{
    auto lock = lock_windows();
    Window *window = find_window(hDlg);
    if (!window || !window->dialog) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Only marks the end. The window lives on until run_modal's loop sees the flag, so the
    // dialog's procedure can go on using it after this call; a second call before then replaces
    // the result.
    window->dialog->ended = true;
    window->dialog->result = nResult;
    return TRUE;
}
