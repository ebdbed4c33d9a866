/*
 * Builds each outgoing record by value from one zeroed base that sets the length and the first two
 * identifier bytes, so a builder has only its own data bytes to fill. write_significant then
 * copies such a record into one the caller already holds.
 */
#include "message_catalogue.h"

static CanMessage make_message(BYTE id0, BYTE length)
{
    CanMessage message = {};
    message.length = length;
    message.id[0] = id0;
    message.id[1] = ID1_SENT;
    return message;
}

CanMessage initialisation_message(BYTE letter)
{
    CanMessage message = make_message(ID0_INITIALISATION, 2);
    message.data[0] = 0x01;
    message.data[1] = letter;
    return message;
}

CanMessage output_byte_message(BYTE value)
{
    CanMessage message = make_message(ID0_OUTPUT_BYTE, 1);
    message.data[0] = value;
    return message;
}

// Both requests carry 01 'a'.
static CanMessage request(BYTE id0)
{
    CanMessage message = make_message(id0, 2);
    message.data[0] = 0x01;
    message.data[1] = 'a';
    return message;
}

CanMessage input_read_request(void)
{
    return request(ID0_INPUT_READ);
}

CanMessage acquisition_request(void)
{
    return request(ID0_ACQUISITION);
}

CanMessage output_word_message(WORD word0, WORD word1, WORD word2, WORD word3)
{
    CanMessage message = make_message(ID0_OUTPUT_WORD, 8);
    const WORD words[4] = {word0, word1, word2, word3};
    for (int k = 0; k < 4; k++) {
        // Low byte first, the order message_word reads back: 0x0FFF is stored as 0xFF, 0x0F.
        message.data[2 * k] = (BYTE)(words[k] & 0xFF);
        message.data[2 * k + 1] = (BYTE)(words[k] >> 8);
    }
    return message;
}

void write_significant(CanMessage *record, const CanMessage *message)
{
    record->length = message->length;
    for (int i = 0; i < 4; i++)
        record->id[i] = message->id[i];
    // The bound is the capped length, so a length byte above 8 still copies no more than 8 bytes.
    for (int i = 0; i < significant_length(message); i++)
        record->data[i] = message->data[i];
}
