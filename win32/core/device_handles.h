// The device handles a program holds, as the process's handle table.
#pragma once

namespace w32layer {

// Closes every handle the program left open, as the end of a process does.
void close_all_device_handles();

}  // namespace w32layer
