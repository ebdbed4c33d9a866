// The system's cursors. Front ends show their own arrow; the handle is what a class keeps.
#include <windows.h>

#include <cstdint>
#include <cstdio>

HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName)
{
    if (!hInstance && lpCursorName == IDC_ARROW)
        return reinterpret_cast<HCURSOR>(static_cast<std::uintptr_t>(0x00010011));  // the arrow's fixed handle
    if (hInstance)
        std::fprintf(stderr, "win32 layer: LoadCursorA: programs have no cursor resources here\n");
    else
        std::fprintf(stderr, "win32 layer: LoadCursorA: of the system's cursors only IDC_ARROW is supported\n");
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}
