/*
 * Bounds a record's length at its 8 data bytes and joins byte pairs into words.
 */
#include "can_message.h"

int significant_length(const CanMessage *message)
{
    int length = message->length;
    return length > 8 ? 8 : length;
}

WORD message_word(const CanMessage *message, int k)
{
    return (WORD)(message->data[2 * k] + 256 * message->data[2 * k + 1]);
}
