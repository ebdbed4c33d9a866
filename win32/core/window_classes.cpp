/*
 * Keeps the program's registered window classes in one list behind one mutex. RegisterClassA
 * checks a class and appends it, find_class looks it up by name or atom, and forget_classes
 * empties the list. find_locked does the searching for both and leaves the locking to its caller.
 */
#include "window_classes.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <mutex>
#include <vector>

namespace w32layer {
namespace {

// Where Windows numbers the atoms of registered class names.
constexpr ATOM first_atom = 0xC000;

struct Classes {
    std::mutex mutex;
    std::vector<WindowClass> registered;
};

Classes &classes()
{
    // Built on first use, which C++ makes safe between threads, and shared by every function here.
    static Classes instance;
    return instance;
}

// Class names are compared without regard to case, as Windows compares them.
bool same_name(const std::string &a, const char *b)
{
    std::string_view other(b);
    // The characters are taken as unsigned because toupper is undefined for negative values. Names
    // of different lengths compare unequal.
    return std::equal(a.begin(), a.end(), other.begin(), other.end(), [](unsigned char x, unsigned char y) {
        return std::toupper(x) == std::toupper(y);
    });
}

// Under the classes' lock.
const WindowClass *find_locked(LPCSTR name)
{
    // A `name` whose value fits in 16 bits is an atom and not a pointer, so it must not be read as
    // a string.
    for (const WindowClass &window_class : classes().registered) {
        bool found = IS_INTRESOURCE(name) ? window_class.atom == static_cast<ATOM>(reinterpret_cast<UINT_PTR>(name))
                                          : same_name(window_class.name, name);
        if (found)
            return &window_class;
    }
    return nullptr;
}

ATOM refuse(DWORD error, const char *why)
{
    // The 0 it returns is RegisterClassA's failure value, so a caller can return the result
    // directly.
    if (why)
        std::fprintf(stderr, "win32 layer: RegisterClassA: %s\n", why);
    SetLastError(error);
    return 0;
}

}  // namespace

std::optional<WindowClass> find_class(LPCSTR name)
{
    if (!name)
        return std::nullopt;
    std::lock_guard lock(classes().mutex);
    const WindowClass *found = find_locked(name);
    // A copy is returned because a pointer into the vector could dangle once the lock is released
    // and another class is registered.
    return found ? std::optional(*found) : std::nullopt;
}

void forget_classes()
{
    std::lock_guard lock(classes().mutex);
    classes().registered.clear();
}

}  // namespace w32layer

using namespace w32layer;

ATOM WINAPI RegisterClassA(const WNDCLASSA *lpWndClass)
{
    if (!lpWndClass || !lpWndClass->lpfnWndProc || !lpWndClass->lpszClassName ||
        IS_INTRESOURCE(lpWndClass->lpszClassName) || lpWndClass->cbClsExtra < 0 || lpWndClass->cbWndExtra < 0)
        return refuse(ERROR_INVALID_PARAMETER, nullptr);
    if (lpWndClass->lpszMenuName)
        return refuse(ERROR_INVALID_PARAMETER, "class menus are not supported");
    std::lock_guard lock(classes().mutex);
    // The lock is held from this check to the push_back, so two threads cannot both register the
    // same name.
    if (find_locked(lpWndClass->lpszClassName))
        return refuse(ERROR_CLASS_ALREADY_EXISTS, nullptr);
    // No function of the layer reads class or window extra bytes, so none are kept.
    auto atom = static_cast<ATOM>(first_atom + classes().registered.size());
    // Atoms follow the position in the list, so the third class gets 0xC002. This keeps them
    // unique as long as classes are removed only all at once.
    classes().registered.push_back(WindowClass{atom, lpWndClass->lpszClassName, lpWndClass->style,
                                               lpWndClass->lpfnWndProc, lpWndClass->hInstance,
                                               lpWndClass->hIcon, lpWndClass->hCursor,
                                               lpWndClass->hbrBackground});
    return atom;
}
