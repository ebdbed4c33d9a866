/*
 * Opens the link when the dialog initialises, sends one start message if that worked, then turns
 * button commands into sends or releases and each WM_CAN_NOTIFY into one fetch. The dialog and its
 * helper share one static link, and the result of the opening stays in a global for the test.
 */
#include "link_fixture.h"

#include "message_catalogue.h"

namespace link_fixture {

OpeningPolicy policy = LENIENT_OPENING;
BOOL opened = FALSE;

static BusLink bus;

static void send_two(BOOL pause)
{
    for (BYTE value = 1; value <= 2; value++) {
        bus.sent = output_byte_message(value);
        send_message(&bus, pause);
    }
}

static INT_PTR CALLBACK dialog(HWND window, UINT message, WPARAM wparam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        opened = open_link(&bus, window, policy);
        if (opened) {
            bus.sent = initialisation_message('A');
            send_message(&bus, FALSE);
        }
        return 0;
    case WM_COMMAND:
        switch (LOWORD(wparam)) {
        case SEND_PAUSED:
            send_two(TRUE);
            return 1;
        case SEND_UNPAUSED:
            send_two(FALSE);
            return 1;
        case RELEASE_TWICE:
            for (int i = 0; i < 2; i++) {
                release_driver(&bus);
                close_bus(&bus);
            }
            return 1;
        case IDCANCEL:
            EndDialog(window, 1);
            return 1;
        }
        return 0;
    case WM_CAN_NOTIFY:
        fetch_message(&bus);
        return 0;
    }
    return 0;
}

int WINAPI entry(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    // The link is static and outlives a run, so whatever the previous program left in it is
    // cleared here.
    bus = BusLink();
    DialogBoxParamA(instance, MAKEINTRESOURCEA(DIALOG), NULL, dialog, 0);
    // The dialog's result is dropped: the exit code is 0 even when IDCANCEL ends the dialog with
    // 1.
    return 0;
}

}  // namespace link_fixture
