// A key pressed and let go on a widget as the window system hands keys on,
// with its text. QTest's key clicks know the text of only some keys and
// stop the program on the others (which keys, differs between Qt 5 and 6).
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace test_support {

inline void press_key(QWidget &widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QString text =
        key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde ? QString(QChar(key)).toLower() : QString();
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(&widget, &press);
    QApplication::sendEvent(&widget, &release);
}

} // namespace test_support
