// On Windows the pets see the other programs' top-level windows. This file
// only reports what the window system says; which windows count is decided
// by the screen scan, where it is the same on every platform.
#include "window_lister_platform.h"

#include <windows.h>

#include <exception>
#include <vector>

namespace platform {
namespace {

// Reads one window; false when its rectangle or title cannot be read, so the
// caller skips it. Hidden windows are reported without reading anything else.
bool read_window(HWND hwnd, RawWindow &window)
{
    window.handle = reinterpret_cast<std::uintptr_t>(hwnd);
    window.visible = IsWindowVisible(hwnd) != FALSE;
    if (!window.visible)
        return true;

    RECT rect;
    if (!GetWindowRect(hwnd, &rect))
        return false;
    // Right and bottom are exclusive, so the width is right - left.
    window.rect = QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);

    SetLastError(ERROR_SUCCESS);
    const int length = GetWindowTextLengthW(hwnd);
    if (length <= 0)
        return GetLastError() == ERROR_SUCCESS; // untitled, or unreadable
    std::vector<wchar_t> title(std::size_t(length) + 1, L'\0');
    SetLastError(ERROR_SUCCESS);
    const int copied = GetWindowTextW(hwnd, title.data(), length + 1);
    if (copied <= 0 && GetLastError() != ERROR_SUCCESS)
        return false;
    window.title = QString::fromWCharArray(title.data(), copied);
    return true;
}

BOOL CALLBACK collect_window(HWND hwnd, LPARAM context)
{
    auto &windows = *reinterpret_cast<std::vector<RawWindow> *>(context);
    // Nothing may unwind through the window system; one bad window never
    // ends the enumeration.
    try {
        RawWindow window;
        if (read_window(hwnd, window))
            windows.push_back(std::move(window));
    } catch (const std::exception &) {
    }
    return TRUE;
}

class Win32WindowLister final : public WindowLister {
public:
    bool can_list_windows() const override { return true; }
    std::vector<RawWindow> list_windows() const override
    {
        std::vector<RawWindow> windows;
        EnumWindows(collect_window, reinterpret_cast<LPARAM>(&windows));
        return windows;
    }
};

} // namespace

WindowLister &system_window_lister()
{
    static Win32WindowLister lister;
    return lister;
}

} // namespace platform
