// A dialog's controls, found by their ID.
#include "text_copy.h"
#include "window_table.h"

#include <windows.h>

namespace w32layer {
namespace {

// Under the table's lock: control `id` of `dialog`, setting the last error when there is none.
Window *find_control(HWND dialog, int id)
{
    if (!find_window_or_fail(dialog))
        return nullptr;
    for (Window *control : children_of(dialog))
        if (control->id == id)
            return control;
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}

}  // namespace
}  // namespace w32layer

using namespace w32layer;

HWND WINAPI GetDlgItem(HWND hDlg, int nIDDlgItem)
{
    auto lock = lock_windows();
    Window *control = find_control(hDlg, nIDDlgItem);
    return control ? control->handle : nullptr;
}

UINT WINAPI GetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPSTR lpString, int cchMax)
{
    auto lock = lock_windows();
    Window *control = find_control(hDlg, nIDDlgItem);
    return static_cast<UINT>(copy_bounded(control ? control->text : "", lpString, cchMax));
}

BOOL WINAPI SetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPCSTR lpString)
{
    HWND control = GetDlgItem(hDlg, nIDDlgItem);
    return control && SetWindowTextA(control, lpString);
}
