// The few places where Qt 5 and Qt 6 differ, in one file, so that the rest
// of the program reads the same against both.
#pragma once

#include <QtGlobal>

#include <QCoreApplication>

namespace platform {

// Pets are drawn twice as large on a desktop scaled by 2: Qt 6 does so by
// itself, Qt 5 only when asked before the application object is made.
inline void follow_the_desktop_scale()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
#endif
}

} // namespace platform
