/* The CAN interface library: the five functions the programs import.
 * The record passed to CAN_SendMessage and CAN_GetMessage is the program's 13-byte message
 * record: length, four identifier bytes, eight data bytes. */
#ifndef LORVEX_H
#define LORVEX_H

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

struct CanMessage;

int __cdecl CAN_Open(void);
int __cdecl CAN_SetWMes(HWND window, UINT message);
int __cdecl CAN_SendMessage(struct CanMessage *message);
int __cdecl CAN_GetMessage(int reception, struct CanMessage *message);
int __cdecl CAN_Close(void);

#ifdef __cplusplus
}
#endif

#endif
