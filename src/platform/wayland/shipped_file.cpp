/*
 * Looks through the packaged resource bases in their order, so an earlier base wins where several
 * hold the file.
 */
#include "shipped_file.h"

#include "platform/seams.h"

#include <QFileInfo>

namespace platform::wayland {

QString shipped_file(const QString &relative)
{
    for (const QString &base : folders().packaged_resource_bases()) {
        const QString path = base + '/' + relative;
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

} // namespace platform::wayland
