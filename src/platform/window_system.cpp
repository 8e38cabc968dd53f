#include "window_system.h"

#include <QRegion>
#include <QWidget>

namespace platform {

void WindowSystem::set_floating_flags(QWidget &window, Qt::WindowFlags added)
{
    window.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool | added);
    window.setAttribute(Qt::WA_TranslucentBackground);
}

void WindowSystem::set_shape(QWidget &window, const QRegion &shape)
{
    // Off the window: Qt reads an empty mask as "no mask", which would give
    // back the whole square.
    static const QRegion nothing(-1, -1, 1, 1);
    window.setMask(shape.isEmpty() ? nothing : shape);
}

} // namespace platform
