// The record of one CAN message, as lorvex reads and fills it: 13 bytes, no gaps.
#ifndef CANLINK_CAN_MESSAGE_H
#define CANLINK_CAN_MESSAGE_H

#include <windows.h>
#include <stddef.h>

struct CanMessage {
    BYTE length;   // significant data bytes, 0 to 8
    BYTE id[4];    // identifier bytes 0 to 3
    BYTE data[8];
};

static_assert(sizeof(CanMessage) == 13, "lorvex reads the record as 13 packed bytes");
static_assert(offsetof(CanMessage, id) == 1 && offsetof(CanMessage, data) == 5,
              "lorvex reads the record as 13 packed bytes");

// The data bytes a reader may look at: the length byte, but never past the record.
int significant_length(const CanMessage *message);

// Word k (0 to 3) of the data: unsigned, low byte first.
WORD message_word(const CanMessage *message, int k);

#endif
