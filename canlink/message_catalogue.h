// The messages the programs send to the modules. Each builder returns a whole record:
// the kind's length, identifier bytes and data, the data bytes past the length at 0.
#ifndef CANLINK_MESSAGE_CATALOGUE_H
#define CANLINK_MESSAGE_CATALOGUE_H

#include "can_message.h"

// Identifier byte 0 names the kind; byte 1 is the same in every message sent.
#define ID0_INITIALISATION 0x03
#define ID0_OUTPUT_BYTE 0xA3
#define ID0_INPUT_READ 0x23
#define ID0_ACQUISITION 0x25
#define ID0_OUTPUT_WORD 0xA7
#define ID1_SENT 0xE0

CanMessage initialisation_message(BYTE letter);   // 'A', 'P' or 'Q'
CanMessage output_byte_message(BYTE value);
CanMessage input_read_request(void);
CanMessage acquisition_request(void);
CanMessage output_word_message(WORD word0, WORD word1, WORD word2, WORD word3);

// Writes the length, the four identifier bytes and the significant data bytes of `message`
// into `record`; the other data bytes of `record` keep what they held.
void write_significant(CanMessage *record, const CanMessage *message);

#endif
