// On Windows the pets see the other programs' top-level windows. The reading
// lives in the Qt-free list of visible windows; this file only hands its
// answers to the program in the seam's terms.
#include "platform/output.h"
#include "platform/win32/visible_windows.h"
#include "platform/window_lister_platform.h"

#include <QPoint>
#include <QSize>

namespace platform {
namespace {

RawWindow raw_window_from(const win32::VisibleWindow &window)
{
    const win32::Frame &frame = window.frame;
    // The list holds only windows that are shown.
    return {window.handle, true,
            QRect(QPoint(frame.left, frame.top), QSize(frame.right - frame.left, frame.bottom - frame.top)),
            QString::fromStdWString(window.title)};
}

class Win32WindowLister final : public WindowLister {
public:
    bool can_list_windows() const override { return true; }
    std::vector<RawWindow> list_windows() const override
    {
        std::vector<RawWindow> windows;
        for (const win32::VisibleWindow &window : win32::list_visible_windows())
            windows.push_back(raw_window_from(window));
        return windows;
    }
};

} // namespace

WindowLister &system_window_lister()
{
    static Win32WindowLister lister;
    return lister;
}

void report_window_source(bool in_detail)
{
    if (in_detail)
        print_line(QStringLiteral("Window list: Windows' own list of top-level windows"));
}

} // namespace platform
