// CreateFileA on "\\.\NAME" opens a registered device; CloseHandle releases it. Openers and
// releases run outside the registry's lock: they may do I/O or call back into the layer.
#include "device_handles.h"

#include <w32layer/device.h>

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <mutex>
#include <string_view>

namespace w32layer {
namespace {

// The mutex guards the other three members. An entry in `open` is the layer's own reference to a
// device, kept until its handle is closed.
struct Devices {
    std::mutex mutex;
    std::map<std::string, DeviceOpener> openers;  // by upper-case name
    std::map<std::uintptr_t, std::shared_ptr<void>> open;
    // Grows by 4 with each open (0x100, 0x104, 0x108) and is not set back when handles are closed,
    // so a stale handle does not come to mean a newer device.
    std::uintptr_t next_handle = 0x100;
};

Devices &devices()
{
    static Devices instance;
    return instance;
}

std::string upper_case(std::string_view name)
{
    std::string upper(name);
    // The lambda takes unsigned char because toupper is undefined for negative values, which a
    // plain char above 0x7F can have.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

constexpr std::string_view device_prefix = "\\\\.\\";

}  // namespace

void register_device(const std::string &name, DeviceOpener opener)
{
    Devices &d = devices();
    std::lock_guard lock(d.mutex);
    // Registering a name again replaces its opener; devices already open keep their own reference
    // and are not touched.
    d.openers[upper_case(name)] = std::move(opener);
}

void close_all_device_handles()
{
    std::map<std::uintptr_t, std::shared_ptr<void>> left_open;
    {
        Devices &d = devices();
        std::lock_guard lock(d.mutex);
        // Taking the whole table at once makes every handle in it invalid before the first device
        // is released.
        left_open.swap(d.open);
    }
    for (auto &[handle, device] : left_open)
        device.reset();  // in the order they were opened
}

}  // namespace w32layer

using namespace w32layer;

HANDLE WINAPI CreateFileA(LPCSTR lpFileName, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE)
{
    std::string_view path = lpFileName ? lpFileName : "";
    DeviceOpener opener;
    if (path.starts_with(device_prefix)) {
        Devices &d = devices();
        std::lock_guard lock(d.mutex);
        // The prefix is four characters long: "\\.\com1" leaves "com1", which is looked up as
        // "COM1".
        auto found = d.openers.find(upper_case(path.substr(device_prefix.size())));
        if (found != d.openers.end())
            opener = found->second;
    }
    // The opener stays empty when the prefix is missing or the name is unknown, and calling an
    // empty std::function would throw. An opener that returns null ends in the same error.
    std::shared_ptr<void> device = opener ? opener() : nullptr;
    if (!device) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    Devices &d = devices();
    std::lock_guard lock(d.mutex);
    std::uintptr_t handle = d.next_handle;
    d.next_handle += 4;
    d.open.emplace(handle, std::move(device));
    return reinterpret_cast<HANDLE>(handle);
}

BOOL WINAPI CloseHandle(HANDLE hObject)
{
    std::shared_ptr<void> device;
    {
        Devices &d = devices();
        std::lock_guard lock(d.mutex);
        auto found = d.open.find(reinterpret_cast<std::uintptr_t>(hObject));
        if (found != d.open.end()) {
            // Moved out and erased under one lock, so of two threads closing the same handle only
            // one gets the device.
            device = std::move(found->second);
            d.open.erase(found);
        }
    }
    if (!device) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    device.reset();  // the release, outside the lock
    return TRUE;
}
