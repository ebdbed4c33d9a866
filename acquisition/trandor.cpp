/* Trandor: switches an output of a module on the CAN bus on and off and acquires four of its
 * analog inputs. Each reply is shown as four voltages, then announced in a box. */
#include <windows.h>
#include <stdio.h>

#include "bus_link.h"
#include "message_catalogue.h"
#include "resource.h"

/* Scaling of the module's 12-bit analog inputs: 10 V full scale over 4096 steps. */
#define FULL_SCALE_VOLTS 10.0
#define STEPS 4096.0

#define OUTPUT_ON 0x08
#define OUTPUT_OFF 0x00

static BusLink bus;

/* The fields of words 0 to 3 of a reply. */
static const int value_fields[4] = {IDC_VALUE0, IDC_VALUE1, IDC_VALUE2, IDC_VALUE3};

/* Every send of Trandor writes only the kind's significant bytes, and pauses. */
static void send(CanMessage message)
{
    write_significant(&bus.sent, &message);
    send_message(&bus, TRUE);
}

static void on_init(HWND dialog)
{
    if (!open_link(&bus, dialog, LENIENT_OPENING))
        return;
    send(initialisation_message('Q'));
    send(initialisation_message('A'));
    send(initialisation_message('P'));
}

static void on_quit(HWND dialog)
{
    close_bus(&bus);
    release_driver(&bus);
    EndDialog(dialog, 1);
}

/* Whatever arrives is taken as the acquisition's reply: four words, then a box. */
static void on_reading(HWND dialog)
{
    fetch_message(&bus);
    for (int k = 0; k < 4; k++) {
        char shown[32];
        sprintf(shown, "%2.3f", message_word(&bus.received, k) * FULL_SCALE_VOLTS / STEPS);
        SetDlgItemTextA(dialog, value_fields[k], shown);
    }
    char text[32];
    sprintf(text, "Octet 0 re\xE7u : %02X", bus.received.data[0]);
    MessageBoxA(dialog, text, "Message", MB_OK);
}

static INT_PTR CALLBACK acquisition_dialog(HWND dialog, UINT message, WPARAM wparam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        on_init(dialog);
        return 0;
    case WM_COMMAND:
        switch (LOWORD(wparam)) {
        case IDC_QUIT:
            on_quit(dialog);
            return 1;
        case IDC_SWITCH_ON:
            send(output_byte_message(OUTPUT_ON));
            return 1;
        case IDC_SWITCH_OFF:
            send(output_byte_message(OUTPUT_OFF));
            return 1;
        case IDC_ACQUIRE:
            send(acquisition_request());
            return 1;
        }
        return 0; /* Esc and the close box leave the dialog open */
    case WM_CAN_NOTIFY:
        on_reading(dialog);
        return 0;
    case WM_DESTROY:
        release_driver(&bus);
        close_bus(&bus);
        PostQuitMessage(0);
        return 0;
    }
    return 0;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_ACQUISITION), NULL, acquisition_dialog, 0);
    return 0;
}
