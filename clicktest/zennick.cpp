/* Zennick: reads and writes a QMX308 digital input/output module on the CAN bus with the
 * mouse. A right click writes the output byte 0xFF, a left click asks for the inputs, and
 * every received message is announced, then shown byte by byte, in message boxes. */
#include <windows.h>
#include <string.h>

#include "bus_link.h"
#include "message_catalogue.h"

#define CLASS_NAME "Velmor"
#define INSTRUCTIONS "Bouton droit : \xE9" "criture      Bouton gauche : lecture"

/* "Donnée: " and up to eight items " %02X", with the terminator. */
#define REPLY_SIZE (8 + 8 * 3 + 1)

static BusLink bus;

static void send(CanMessage message, BOOL pause)
{
    write_significant(&bus.sent, &message);
    send_message(&bus, pause);
}

static void on_create(HWND window)
{
    if (!open_link(&bus, window, STRICT_OPENING))
        return;
    send(initialisation_message('A'), TRUE);
    send(initialisation_message('P'), TRUE);
    send(output_byte_message(0x55), FALSE);
}

static void on_paint(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    DrawTextA(dc, INSTRUCTIONS, -1, &client, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    EndPaint(window, &paint);
}

/* The message is fetched only once the user has closed the announcement. */
static void on_reply(HWND window)
{
    MessageBoxA(window, "un message recu !!!", " ", MB_OK);
    fetch_message(&bus);

    char text[REPLY_SIZE] = "Donn\xE9" "e: ";
    int count = significant_length(&bus.received);
    for (int i = 0; i < count; i++) {
        char item[4];
        wsprintfA(item, " %02X", bus.received.data[i]);
        strcat(text, item);
    }
    MessageBoxA(window, text, " ", MB_OK);
}

static LRESULT CALLBACK read_write_window(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_CREATE:
        on_create(window);
        return 0;
    case WM_PAINT:
        on_paint(window);
        return 0;
    case WM_LBUTTONDOWN:
        send(input_read_request(), FALSE);
        return 0;
    case WM_RBUTTONDOWN:
        send(output_byte_message(0xFF), FALSE);
        return 0;
    case WM_CAN_NOTIFY:
        on_reply(window);
        return 0;
    case WM_DESTROY:
        release_driver(&bus);
        close_bus(&bus);
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR, int show)
{
    if (!previous) {
        WNDCLASSA window_class;
        window_class.style = CS_HREDRAW | CS_VREDRAW;
        window_class.lpfnWndProc = read_write_window;
        window_class.cbClsExtra = 0;
        window_class.cbWndExtra = 0;
        window_class.hInstance = instance;
        window_class.hIcon = LoadIconA(NULL, IDI_APPLICATION);
        window_class.hCursor = LoadCursorA(NULL, IDC_ARROW);
        window_class.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
        window_class.lpszMenuName = NULL;
        window_class.lpszClassName = CLASS_NAME;
        RegisterClassA(&window_class);
    }
    HWND window = CreateWindowExA(0, CLASS_NAME, "Lecture Ecriture QMX308", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, NULL, NULL, instance, NULL);
    ShowWindow(window, show);
    UpdateWindow(window);

    MSG msg;
    while (GetMessageA(&msg, NULL, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return (int)msg.wParam;
}
