/*
 * Holds one process-wide text in a function-local static; the setter replaces it, the getter
 * returns a copy.
 */
#include "window_source_notice.h"

namespace platform {
namespace {

QString &notice_text()
{
    static QString notice;
    return notice;
}

} // namespace

QString window_source_notice()
{
    return notice_text();
}

void set_window_source_notice(const QString &notice)
{
    notice_text() = notice;
}

} // namespace platform
