/* Velmor: regulates a temperature through a module on the CAN bus. Each "regulation" press
 * asks for an acquisition; each reply's first word is shown as a temperature and answered with
 * the output word that heats while the temperature is below the setpoint. */
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>

#include "bus_link.h"
#include "message_catalogue.h"
#include "resource.h"

/* Scaling of the module's 12-bit analog input: 10 V full scale over 4096 steps, 10 degrees a volt. */
#define VOLTS_PER_STEP 0.00244140625
#define DEGREES_PER_VOLT 10.0

#define HEATER_ON 0x0FFF
#define HEATER_OFF 0x0800

static BusLink bus;

/* Every send of Velmor fills the whole record and pauses. */
static void send(CanMessage message)
{
    bus.sent = message;
    send_message(&bus, TRUE);
}

static void on_init(HWND dialog)
{
    if (!open_link(&bus, dialog, LENIENT_OPENING))
        return;
    send(initialisation_message('A'));
    send(initialisation_message('P'));
    send(output_byte_message(0x08));
}

static void on_quit(HWND dialog)
{
    close_bus(&bus);
    release_driver(&bus);
    EndDialog(dialog, 1);
}

static void on_regulate(void)
{
    send(acquisition_request());
    Sleep(1000);
}

static void on_reading(HWND dialog)
{
    char text[30];
    GetDlgItemTextA(dialog, IDC_SETPOINT, text, sizeof text);
    double setpoint = atof(text);

    fetch_message(&bus);
    int raw = message_word(&bus.received, 0);
    double temperature = raw * VOLTS_PER_STEP * DEGREES_PER_VOLT;

    char shown[32];
    sprintf(shown, "%lf", temperature);
    SetDlgItemTextA(dialog, IDC_TEMPERATURE, shown);

    if (temperature < setpoint)
        send(output_word_message(HEATER_ON, HEATER_OFF, HEATER_OFF, HEATER_OFF));
    else
        send(output_word_message(HEATER_OFF, HEATER_OFF, HEATER_OFF, HEATER_OFF));
}

static INT_PTR CALLBACK regulator_dialog(HWND dialog, UINT message, WPARAM wparam, LPARAM)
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
        case IDC_REGULATE:
            on_regulate();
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
    DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_REGULATOR), NULL, regulator_dialog, 0);
    return 0;
}
