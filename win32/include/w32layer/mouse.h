// The mouse buttons that front ends report and tests press.
#pragma once

namespace w32layer {

enum class MouseButton { left, right };

}  // namespace w32layer
