// What the desktop's window system tells the program and does for it: whether
// a compositor blends translucent windows in, setting up the small floating
// windows (pets, items, hearts) and keeping them above the user's windows,
// and keeping the program's own managed windows out of taskbars and pagers.
// X11 does the work in x11/window_system.cpp; elsewhere the window flags
// do most of it (none/window_system.cpp).
#pragma once

#include "seams.h"

#include <QObject>
#include <QPoint>
#include <optional>

class QRegion;
class QWidget;

namespace platform {

// Where a floating window stands among the program's own floating windows,
// bottom to top: pets lie in front of their bed and toys, hearts rise over pets.
enum class FloatingLayer { Bed, Item, Pet, Heart };

class WindowSystem : public QObject {
    Q_OBJECT

public:
    // Whether a compositor blends translucent pixels with what lies behind
    // them. Where none runs, such a pixel shows darkened, and only a window's
    // shape lets the desktop show around its picture.
    virtual bool compositing() const = 0;

    // Makes window a floating window: frameless, see-through, never taking
    // the focus from the user's work, and kept above the windows of other
    // programs, at its layer among the program's floating windows and below
    // the program's menus, dialogs and cards. Call it once, before the
    // window is first shown.
    virtual void prepare_floating(QWidget &window, FloatingLayer layer) = 0;

    // Keeps a window the window manager frames out of taskbars and pagers.
    // Call it before the window is first shown.
    virtual void keep_out_of_taskbar(QWidget &window) = 0;

    // Shows only the pixels of shape (window coordinates) on the desktop and
    // takes clicks only there; an empty shape leaves nothing of the window.
    // A shown window is repainted whole after its shape changes (its picture
    // changed), so the window system need not report the parts a new shape
    // uncovers. Here through Qt's mask; a window system may do it more
    // cheaply.
    virtual void set_shape(QWidget &window, const QRegion &shape);

    // Where the pointer is, in the program's pixels, asked on the window
    // system's own connection where it has one: Qt's own question also wakes
    // Qt's reader thread, at every beat. It may be a reading of up to
    // four tenths of a second ago, taken without a round trip of its own.
    // Nothing where it cannot tell.
    virtual std::optional<QPoint> pointer() const { return std::nullopt; }
    // The pointer is read soon: where pointer() reads a question ahead, that
    // question goes out now unless a fresh one is on its way.
    virtual void ask_pointer_ahead() const {}

signals:
    void compositing_changed(bool compositing);

protected:
    // The flags and attributes every platform's floating windows share,
    // with what this window system adds to the flags.
    static void set_floating_flags(QWidget &window, Qt::WindowFlags added);
};

// The window system the program runs on; tests put a fake in its place
// with ScopedSeam<WindowSystem>.
inline WindowSystem &window_system()
{
    return get<WindowSystem>();
}

} // namespace platform
