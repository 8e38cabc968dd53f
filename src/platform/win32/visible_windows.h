// The top-level windows a person can see on a Windows desktop, read with
// plain Win32 and DWM calls only: no Qt here, so the list can be built and
// run on its own (under Wine in the tests) as well as inside the program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::win32 {

// A window's visible frame in virtual-desktop pixels; right and bottom are
// exclusive, so the width is right - left.
struct Frame {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct VisibleWindow {
    std::uintptr_t handle = 0;
    Frame frame;
    std::wstring title;
};

// Every top-level window that is shown, not minimized and not cloaked,
// topmost first. A window whose data cannot be read is left out.
std::vector<VisibleWindow> list_visible_windows();

} // namespace platform::win32
