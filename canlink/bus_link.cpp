/*
 * Opens, uses and gives back one window's connection to the CAN library. Both opening policies
 * load the driver, open the bus and register the window, in that order. The BusLink records what
 * is still held, so the release functions can be called again, in either order, without a second
 * close.
 */
#include "bus_link.h"

#include "lorvex.h"

static const char DRIVER_PATH[] = "\\\\.\\TRUVEL.VXD";

static void report(HWND window, const char *text, const char *caption)
{
    MessageBoxA(window, text, caption, MB_OK);
}

// Delete-on-close is the documented way to have Windows 9x unload a VxD when its handle is closed.
static HANDLE load_driver(void)
{
    return CreateFileA(DRIVER_PATH, 0, 0, NULL, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, NULL);
}

// Registration is the last step under both policies, and fails the same way.
static BOOL register_window(BusLink *link, HWND window)
{
    link->reception = CAN_SetWMes(window, WM_CAN_NOTIFY);
    if (link->reception != -1)
        return TRUE;
    // The box comes before the quit message, because a pending WM_QUIT would end the box's own
    // message loop.
    report(window, "Peut pas enregistrer fen\xEAtre!", " ");
    PostQuitMessage(0);
    release_driver(link);
    close_bus(link);
    return FALSE;
}

static BOOL open_lenient(BusLink *link, HWND window)
{
    link->driver = load_driver();
    if (link->driver == INVALID_HANDLE_VALUE)
        report(window, "Erreur d'ouverture du dossier driver VxD", "Erreur");
    int opened = CAN_Open();
    // Set before the result is checked: the lenient policy owes a close even after a failed open,
    // the strict one only after success.
    link->close_owed = TRUE;
    if (opened != 0)
        report(window, "Erreur d'ouverture du bus", "Erreur");
    if (!register_window(link, window))
        return FALSE;
    report(window, "Initialisation...", "Message");
    return TRUE;
}

static BOOL open_strict(BusLink *link, HWND window)
{
    link->driver = load_driver();
    if (link->driver == INVALID_HANDLE_VALUE) {
        report(window, "Peut pas ouvrir TRUVEL.VXD !", " ");
        PostQuitMessage(0);
        return FALSE;
    }
    if (CAN_Open() != 0) {
        report(window, "Peut pas ouvrir DEVICE DRIVER !", " ");
        PostQuitMessage(0);
        release_driver(link);
        return FALSE;
    }
    link->close_owed = TRUE;
    return register_window(link, window);
}

BOOL open_link(BusLink *link, HWND window, OpeningPolicy policy)
{
    return policy == LENIENT_OPENING ? open_lenient(link, window) : open_strict(link, window);
}

void send_message(BusLink *link, BOOL pause)
{
    CAN_SendMessage(&link->sent);
    if (pause)
        Sleep(1);
}

void fetch_message(BusLink *link)
{
    CAN_GetMessage(link->reception, &link->received);
}

void release_driver(BusLink *link)
{
    if (link->driver == INVALID_HANDLE_VALUE)
        return;
    CloseHandle(link->driver);
    link->driver = INVALID_HANDLE_VALUE;
}

void close_bus(BusLink *link)
{
    if (!link->close_owed)
        return;
    CAN_Close();
    link->close_owed = FALSE;
}
