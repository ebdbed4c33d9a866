/*
 * Plays a program whose work is all driven by dialog messages. Initialisation loads the driver,
 * opens the bus and registers the window, and the reception handle kept in seen then serves the
 * fetch made for each notification. Results go into seen, where a test can read them, and failures
 * are recorded without stopping the program.
 */
#include "probe_program.h"

#include <lorvex.h>

namespace probe_program {

Seen seen;

namespace {

HANDLE driver = INVALID_HANDLE_VALUE;

CanMessage *as_message(Record &record)
{
    return reinterpret_cast<CanMessage *>(record.data());
}

void open_link(HWND dialog)
{
    // Delete-on-close is the Windows 9x way to have a dynamically loaded VxD unloaded when its
    // handle closes.
    driver = CreateFileA("\\\\.\\TRUVEL.VXD", 0, 0, NULL, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, NULL);
    seen.driver_loaded = driver != INVALID_HANDLE_VALUE;
    seen.open_result = CAN_Open();
    seen.reception = CAN_SetWMes(dialog, NOTIFY);
}

void fetch()
{
    Record record{};
    int result = CAN_GetMessage(seen.reception, as_message(record));
    seen.fetch_results.push_back(result);
    if (result == 0)
        seen.fetched.push_back(record);
    seen.notifications++;
}

INT_PTR CALLBACK dialog(HWND window, UINT message, WPARAM wparam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        open_link(window);
        return 0;
    case NOTIFY:
        fetch();
        return 0;
    case WM_COMMAND:
        switch (LOWORD(wparam)) {
        case ASK: {
            Record request = {2, 0x25, 0xE0, 0, 0, 0x01, 0x61};
            CAN_SendMessage(as_message(request));
            return 1;
        }
        case RELEASE:
            CAN_Close();
            CloseHandle(driver);
            driver = INVALID_HANDLE_VALUE;
            return 1;
        case IDCANCEL:
            EndDialog(window, 1);
            return 1;
        }
        return 0;
    }
    return 0;
}

}  // namespace

void Seen::forget()
{
    driver_loaded = false;
    // Differs from the 0 and -1 the calls may return, so a step that did not run can be told
    // apart.
    open_result = -99;
    reception = -99;
    notifications = 0;
    fetch_results.clear();
    fetched.clear();
}

int WINAPI entry(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    // Clears what an earlier run in the same process left behind.
    seen.forget();
    driver = INVALID_HANDLE_VALUE;
    DialogBoxParamA(instance, MAKEINTRESOURCEA(DIALOG), NULL, dialog, 0);
    return 0;
}

}  // namespace probe_program
