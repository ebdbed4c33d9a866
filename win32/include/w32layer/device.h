// Devices that CreateFileA opens by their path "\\.\NAME": a driver registers itself under
// its name, and each successful open hands the layer an object whose destruction is the close.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace w32layer {

// Opens the device; returns nullptr when it cannot be opened (CreateFileA then fails).
// The returned object is destroyed by CloseHandle, which is how the device is released.
using DeviceOpener = std::function<std::shared_ptr<void>()>;

// Names are matched without regard to case, as Windows does ("TRUVEL.VXD").
void register_device(const std::string &name, DeviceOpener opener);

}  // namespace w32layer
