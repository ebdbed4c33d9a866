// The link of one window to the bus: the driver, the bus and the notification, opened in a
// fixed order under one of two policies, and released at most once each.
#ifndef CANLINK_BUS_LINK_H
#define CANLINK_BUS_LINK_H

#include <windows.h>

#include "can_message.h"

// The window message lorvex posts when a received message is waiting.
#define WM_CAN_NOTIFY (WM_USER + 1)

enum OpeningPolicy {
    LENIENT_OPENING,   // report each failure and go on
    STRICT_OPENING     // report the first failure and stop
};

struct BusLink {
    HANDLE driver = INVALID_HANDLE_VALUE;   // the loaded driver, while held
    BOOL close_owed = FALSE;                // CAN_Close still to be called
    int reception = 0;                      // handle from CAN_SetWMes
    CanMessage sent = {};                   // refilled before every send
    CanMessage received = {};               // overwritten by every fetch
};

// Loads the driver, opens the bus and registers `window` for WM_CAN_NOTIFY, reporting
// failures in boxes owned by `window`. TRUE when the start messages may follow; on FALSE the
// quit message has been posted.
BOOL open_link(BusLink *link, HWND window, OpeningPolicy policy);

// Sends the send record; with `pause`, then waits 1 ms.
void send_message(BusLink *link, BOOL pause);

// Takes the waiting message into the receive record.
void fetch_message(BusLink *link);

void release_driver(BusLink *link);
void close_bus(BusLink *link);

#endif
