// The two seams the stores ask for, answered with fixed values: the fuzz
// build leaves out the production seams and the window listers they bring.
#include "platform/seams.h"

#include <QDir>

namespace platform {
namespace {

class FixedClock final : public Clock {
public:
    double now_seconds() const override { return 1'800'000'000.0; }
    int local_hour() const override { return 14; }
    QDate local_date() const override { return QDate(2026, 12, 15); }
    qint64 steady_ms() const override { return 0; }
};

class TemporaryFolders final : public Folders {
public:
    QString home() const override { return QDir::tempPath(); }
    QStringList packaged_resource_bases() const override { return {}; }
    QString working_folder() const override { return QDir::tempPath(); }
    QString os_name() const override { return "Linux"; }
};

FixedClock fixed_clock;
TemporaryFolders temporary_folders;

} // namespace

template <> Clock *&seam_slot<Clock>()
{
    static Clock *slot = &fixed_clock;
    return slot;
}
template <> Folders *&seam_slot<Folders>()
{
    static Folders *slot = &temporary_folders;
    return slot;
}

} // namespace platform
