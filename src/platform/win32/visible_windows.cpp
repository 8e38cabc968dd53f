// Reads the visible top-level windows with EnumWindows and DWM. Which of
// them count as places to stand is decided by the screen scan, the same on
// every platform; this file only leaves out what nobody can see.
#include "platform/win32/visible_windows.h"

#include <windows.h>

#include <dwmapi.h>

#include <exception>
#include <optional>

namespace platform::win32 {
namespace {

// A minimized window still says it is visible and sits at (-32000, -32000);
// a cloaked one (on another virtual desktop, or a suspended app) is drawn
// nowhere. Neither is anything a pet could stand on.
bool is_shown(HWND hwnd)
{
    if (!IsWindowVisible(hwnd) || IsIconic(hwnd))
        return false;
    DWORD cloaked = 0;
    const HRESULT answer = DwmGetWindowAttribute(hwnd, DWMWA_CLOAKED, &cloaked, sizeof cloaked);
    return FAILED(answer) || cloaked == 0;
}

// Since Windows 10 the window rectangle includes invisible resize borders
// around the drawn frame; DWM knows the frame itself. Where DWM does not
// answer (no composition, or Wine, which does not implement it), the window
// rectangle is the best there is. DWM speaks in physical pixels, as the
// window rectangle does in a DPI-aware process such as a Qt program.
std::optional<Frame> read_frame(HWND hwnd)
{
    RECT rect;
    const bool from_dwm = SUCCEEDED(DwmGetWindowAttribute(hwnd, DWMWA_EXTENDED_FRAME_BOUNDS, &rect, sizeof rect));
    if (!from_dwm && !GetWindowRect(hwnd, &rect))
        return std::nullopt;
    return Frame{rect.left, rect.top, rect.right, rect.bottom};
}

// The title, possibly empty; nothing when it cannot be read. For another
// process's window this reads the stored caption and never waits on it.
std::optional<std::wstring> read_title(HWND hwnd)
{
    SetLastError(ERROR_SUCCESS);
    const int length = GetWindowTextLengthW(hwnd);
    if (length <= 0) {
        if (GetLastError() != ERROR_SUCCESS)
            return std::nullopt;
        return std::wstring();
    }
    std::wstring title(std::size_t(length) + 1, L'\0');
    SetLastError(ERROR_SUCCESS);
    const int copied = GetWindowTextW(hwnd, title.data(), length + 1);
    if (copied <= 0 && GetLastError() != ERROR_SUCCESS)
        return std::nullopt;
    // The length asked for first may be larger than the text copied.
    title.resize(copied > 0 ? std::size_t(copied) : 0);
    return title;
}

std::optional<VisibleWindow> read_window(HWND hwnd)
{
    if (!is_shown(hwnd))
        return std::nullopt;
    std::optional<Frame> frame = read_frame(hwnd);
    if (!frame)
        return std::nullopt;
    std::optional<std::wstring> title = read_title(hwnd);
    if (!title)
        return std::nullopt;
    return VisibleWindow{reinterpret_cast<std::uintptr_t>(hwnd), *frame, std::move(*title)};
}

BOOL CALLBACK collect_window(HWND hwnd, LPARAM context)
{
    auto &windows = *reinterpret_cast<std::vector<VisibleWindow> *>(context);
    // Nothing may unwind through the window system; one bad window never
    // ends the enumeration.
    try {
        if (std::optional<VisibleWindow> window = read_window(hwnd))
            windows.push_back(std::move(*window));
    } catch (const std::exception &) {
    }
    return TRUE;
}

} // namespace

std::vector<VisibleWindow> list_visible_windows()
{
    std::vector<VisibleWindow> windows;
    // EnumWindows visits the top-level windows in Z order, topmost first, so
    // the list comes out in the order the screen scan expects.
    EnumWindows(collect_window, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

} // namespace platform::win32
