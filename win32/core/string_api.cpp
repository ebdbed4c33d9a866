// The string functions of the window system and the kernel that the programs call.
#include "wsprintf_format.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

using namespace w32layer;

int WINAPIV wsprintfA(LPSTR lpOut, LPCSTR lpFmt, ...)
{
    if (!lpOut || !lpFmt) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::va_list args;
    va_start(args, lpFmt);
    // The formatter reads from its own copy of the list, so va_end stays this function's duty.
    WsprintfResult result = format_wsprintf(lpFmt, args);
    va_end(args);
    if (!result.unsupported.empty())
        std::fprintf(stderr, "win32 layer: wsprintfA: the directive \"%s\" is not supported\n",
                     result.unsupported.c_str());
    // The formatter caps the text at wsprintf_limit - 1 characters, so with the NUL at most
    // wsprintf_limit bytes are written. An unsupported directive still leaves the text before it.
    std::memcpy(lpOut, result.text.c_str(), result.text.size() + 1);
    return static_cast<int>(result.text.size());
}

LPSTR WINAPI lstrcatA(LPSTR lpString1, LPCSTR lpString2)
{
    if (!lpString1 || !lpString2)
        return nullptr;
    return std::strcat(lpString1, lpString2);
}
