/*
 * Turns a picture into an icon that is drawn afresh for each requested size. Cutting out the first
 * frame and trimming to the visible box happen once, when the icon is made, and the engine keeps
 * the result. Painting and pixmap requests share one fitting step that starts from that kept
 * image, so losses from shrinking never add up.
 */
#include "system_tray_picture.h"

#include "catalogue/config.h"
#include "platform/qt_version.h"

#include <QFileInfo>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <utility>

namespace system_tray_picture {

namespace {

constexpr int OPAQUE_ALPHA = 128; // pixel art has no soft edges

// The sizes offered to trays that pick from a list instead of asking.
const QList<QSize> OFFERED_SIZES = {{16, 16}, {22, 22}, {24, 24}, {32, 32}, {48, 48}, {64, 64}};

// The part of the picture that shows: its opaque pixels' bounding box, or
// the whole picture when nothing in it shows.
QImage trimmed(const QImage &picture)
{
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    // Starts null; uniting it with the first opaque pixel's rectangle gives just that pixel.
    QRect shown;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, y)) >= OPAQUE_ALPHA)
                shown |= QRect(x, y, 1, 1);
    return shown.isEmpty() ? argb : argb.copy(shown);
}

// The picture centred in a transparent image of `size`.
QImage fitted(const QImage &picture, const QSize &size)
{
    QImage canvas(size, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    // A null picture has width 0, which would divide by zero below.
    if (picture.isNull() || size.isEmpty())
        return canvas;
    // Integer division: 10 by 8 into 32 by 32 gives min(3, 4) = 3, drawn 30 by 24 at (1, 4); 20 by
    // 10 into 16 by 16 gives 0, so it shrinks to 16 by 8.
    const int factor = std::min(size.width() / picture.width(), size.height() / picture.height());
    const QImage scaled =
        factor >= 1 ? picture.scaled(picture.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                    : picture.scaled(size, Qt::KeepAspectRatio, Qt::FastTransformation);
    QPainter painter(&canvas);
    painter.drawImage((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2, scaled);
    return canvas;
}

class CrispIconEngine : public QIconEngine {
public:
    explicit CrispIconEngine(QImage picture) : picture_(std::move(picture)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect.topLeft(), pixmap(rect.size(), mode, state));
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        return QPixmap::fromImage(fitted(picture_, size));
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) PIPPALOO_CONST_IN_QT5 override
    {
        return OFFERED_SIZES;
    }

    QIconEngine *clone() const override
    {
        return new CrispIconEngine(picture_);
    }

private:
    QImage picture_;
};

} // namespace

QIcon crisp_icon(const QImage &picture)
{
    if (picture.isNull())
        return {};
    // The icon takes ownership of the engine.
    return QIcon(new CrispIconEngine(trimmed(picture)));
}

QIcon first_frame_icon(const QString &relative_path)
{
    const QString path = config::get_resource_path(relative_path);
    if (!QFileInfo::exists(path))
        return {};
    const QImage picture(path);
    if (picture.isNull())
        return {};
    // A 128 by 32 strip yields its left 32 by 32; a square or taller picture is used whole.
    // Cutting precedes trimming, whose box could otherwise span several frames.
    const bool strip = picture.width() > picture.height();
    return crisp_icon(strip ? picture.copy(0, 0, picture.height(), picture.height()) : picture);
}

} // namespace system_tray_picture
