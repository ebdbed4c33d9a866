/* Pelvik: tries out a QMX308 digital input/output module on the CAN bus. "&Ecrire" sends the
 * typed number to the module's outputs, "&Lire" asks for its inputs, and every received
 * message is shown as hexadecimal bytes. */
#include <windows.h>
#include <stdlib.h>

#include "bus_link.h"
#include "message_catalogue.h"
#include "resource.h"

/* The reply text: three characters a byte, eight bytes at most. */
#define REPLY_TEXT_SIZE (3 * 8 + 1)

static BusLink bus;

/* Every send of Pelvik writes the kind's length, identifier and significant data bytes. */
static void send(CanMessage message, BOOL pause)
{
    write_significant(&bus.sent, &message);
    send_message(&bus, pause);
}

static void on_init(HWND dialog)
{
    HINSTANCE instance = (HINSTANCE)(LONG_PTR)GetWindowLongA(dialog, GWL_HINSTANCE);
    HICON icon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_PELVIK));
    SendMessageA(dialog, WM_SETICON, ICON_BIG, (LPARAM)icon);

    if (!open_link(&bus, dialog, STRICT_OPENING))
        return;
    send(initialisation_message('A'), TRUE);
    send(initialisation_message('P'), TRUE);
}

static void on_quit(HWND dialog)
{
    release_driver(&bus);
    close_bus(&bus);
    EndDialog(dialog, 1);
}

/* At most three typed characters reach the conversion; the output byte is its low 8 bits. */
static void on_write(HWND dialog)
{
    char typed[4];
    GetDlgItemTextA(dialog, IDC_VALUE, typed, sizeof typed);
    send(output_byte_message((BYTE)(atoi(typed) & 0xFF)), FALSE);
}

static void on_reply(HWND dialog)
{
    char shown[REPLY_TEXT_SIZE];
    fetch_message(&bus);
    shown[0] = '\0';
    for (int i = 0; i < significant_length(&bus.received); i++) {
        char byte[4];
        wsprintfA(byte, "%02X ", bus.received.data[i]);
        lstrcatA(shown, byte);
    }
    SetDlgItemTextA(dialog, IDC_REPLY, shown);
}

static INT_PTR CALLBACK byte_test_dialog(HWND dialog, UINT message, WPARAM wparam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        on_init(dialog);
        return 0;
    case WM_COMMAND:
        switch (LOWORD(wparam)) {
        case IDCANCEL:
            on_quit(dialog);
            return 1;
        case IDC_WRITE:
            on_write(dialog);
            return 1;
        case IDC_READ:
            send(input_read_request(), FALSE);
            return 1;
        }
        return 0; /* Enter in the value field, and the edit's notifications */
    case WM_CAN_NOTIFY:
        on_reply(dialog);
        return 0;
    }
    return 0;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_BYTE_TEST), NULL, byte_test_dialog, 0);
    return 0;
}
