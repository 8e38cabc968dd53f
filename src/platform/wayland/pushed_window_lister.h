// A window lister fed by a desktop shell that pushes its window list: it
// keeps the last good list and counts the pushes that changed it.
#pragma once

#include "platform/seams.h"
#include "pushed_window_list.h"

namespace platform {

class PushedWindowLister final : public WindowLister {
public:
    explicit PushedWindowLister(std::int64_t own_pid) : own_pid_(own_pid) {}

    bool can_list_windows() const override { return true; }
    std::vector<RawWindow> list_windows() const override { return pushed_.windows; }
    std::uint64_t change_count() const override { return changes_; }
    std::vector<QRect> active_fullscreen_windows() const override { return pushed_.active_fullscreen; }
    std::optional<PointerReport> pointer() const override;
    // At each push that changes the active fullscreen windows.
    bool tell_active_changes(std::function<void()> changed) override
    {
        active_changed_ = std::move(changed);
        return true;
    }

    // False when the text is no window list; the last good one stays, so a
    // broken push never drops a pet from the window it stands on.
    bool receive(const QByteArray &text);

private:
    std::int64_t own_pid_;
    PushedWindows pushed_;
    std::uint64_t changes_ = 0;
    std::uint64_t pointer_moves_ = 0;
    std::function<void()> active_changed_;
};

} // namespace platform
