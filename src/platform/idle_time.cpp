/*
 * Provides an idle source that answers nullopt within ask itself, and the slot that starts at the
 * system's source.
 */
#include "idle_time.h"

namespace platform {
namespace {

class NeverIdle final : public IdleTime {
public:
    bool can_tell() const override { return false; }
    void ask(QObject &, Answer answer) override { answer(std::nullopt); }
    QString description() const override { return why; }

    QString why;
};

} // namespace

IdleTime &never_idle(const QString &why)
{
    // One shared object: a later call replaces the reason for earlier holders too.
    static NeverIdle nothing;
    nothing.why = QStringLiteral("none (%1)").arg(why);
    return nothing;
}

template <> IdleTime *&seam_slot<IdleTime>()
{
    static IdleTime *slot = &system_idle_time();
    return slot;
}

} // namespace platform
