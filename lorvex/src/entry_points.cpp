// The five functions the programs import, with C linkage. A failure inside the library
// becomes a failed call and a message, never an exception through the program.
#include "library_state.h"

#include <lorvex.h>

#include <cstdio>
#include <exception>

namespace {

template <class Call>
int shielded(int failure, Call call) noexcept
{
    try {
        return call();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "lorvex: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "lorvex: unexpected failure\n");
    }
    return failure;
}

std::uint8_t *record_bytes(CanMessage *message)
{
    return reinterpret_cast<std::uint8_t *>(message);
}

}  // namespace

extern "C" {

int __cdecl CAN_Open(void)
{
    return shielded(1, [] { return lorvex::library().open_bus(); });
}

int __cdecl CAN_SetWMes(HWND window, UINT message)
{
    return shielded(-1, [=] { return lorvex::library().register_window(window, message); });
}

int __cdecl CAN_SendMessage(CanMessage *message)
{
    return shielded(1, [=] { return lorvex::library().send(record_bytes(message)); });
}

int __cdecl CAN_GetMessage(int reception, CanMessage *message)
{
    return shielded(1, [=] { return lorvex::library().fetch(reception, record_bytes(message)); });
}

int __cdecl CAN_Close(void)
{
    return shielded(1, [] { return lorvex::library().close_bus(); });
}

}  // extern "C"
