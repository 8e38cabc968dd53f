// The few places where Qt 5 and Qt 6 differ, in one file, so that the rest
// of the program reads the same against both.
#pragma once

#include <QtGlobal>

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>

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

// Where on the desktop the pointer was when a mouse event happened.
inline QPoint global_point(const QMouseEvent &event)
{
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    return event.globalPos();
#else
    return event.globalPosition().toPoint();
#endif
}

// What QWidget::enterEvent is handed.
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
using EnterEvent = QEvent;
#else
using EnterEvent = QEnterEvent;
#endif

// What a native event filter may set as the event's result.
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
using NativeEventResult = long;
#else
using NativeEventResult = qintptr;
#endif

} // namespace platform

// Where an override is const in Qt 5 only (QIconEngine::availableSizes).
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
#define PIPPALOO_CONST_IN_QT5 const
#else
#define PIPPALOO_CONST_IN_QT5
#endif
