// The tray's pictures: pixel art that stays crisp at whatever size a tray
// or a menu asks for, which a pixmap scaled by the toolkit does not.
#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

namespace system_tray_picture {

// An icon that draws the opaque part of `picture` at every size it is asked
// for, centred: enlarged by the largest whole factor that fits, else shrunk
// to fit by dropping rows and columns, never blended.
QIcon crisp_icon(const QImage &picture);

// The tray's own icon from a pet's picture at a resource path: its first
// frame (a strip holds square frames side by side), crisp. Null when the
// file is missing or unreadable.
QIcon first_frame_icon(const QString &relative_path);

} // namespace system_tray_picture
