#include "pushed_window_lister.h"

#include <algorithm>

namespace platform {
namespace {

bool same_windows(const std::vector<RawWindow> &a, const std::vector<RawWindow> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const RawWindow &left, const RawWindow &right) {
        return left.handle == right.handle && left.rect == right.rect && left.title == right.title;
    });
}

} // namespace

bool PushedWindowLister::receive(const QByteArray &text)
{
    std::optional<PushedWindows> pushed = parse_pushed_windows(text, own_pid_);
    if (!pushed)
        return false;
    // The shells push on focus changes and pointer moves too; only a change
    // of what the pets can stand on sends them to look again.
    if (!same_windows(pushed->windows, pushed_.windows))
        ++changes_;
    if (pushed->pointer && pushed->pointer != pushed_.pointer)
        ++pointer_moves_;
    const bool active_changed = pushed->active_fullscreen != pushed_.active_fullscreen;
    pushed_ = std::move(*pushed);
    if (active_changed && active_changed_)
        active_changed_();
    return true;
}

std::optional<PointerReport> PushedWindowLister::pointer() const
{
    if (!pushed_.pointer)
        return std::nullopt;
    return PointerReport{*pushed_.pointer, pointer_moves_};
}

} // namespace platform
