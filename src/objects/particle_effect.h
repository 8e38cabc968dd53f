// A short-lived heart that rises beside a pet and fades out when it is patted
// or fed. It shows itself when made and destroys itself at the end of its
// life, so owners hold it through a QPointer.
#pragma once

#include "platform/floating_surface.h"

#include <QImage>
#include <QPixmap>
#include <QRegion>
#include <QString>
#include <QVector>
#include <QWidget>
#include <memory>

class QTimer;

class ParticleEffect : public QWidget {
    Q_OBJECT

public:
    static constexpr int LIFE_TICK_MS = 100;
    static constexpr int SHEET_FRAME_SIZE = 16;
    static constexpr int DISPLAY_SIZE = 64;
    static constexpr int EMPTY_SIZE = 16; // side of a particle without frames

    // (x, y) is the window's top-left corner in global desktop pixels. Only
    // "heart" has a picture; any other type ends at its first tick unseen.
    ParticleEffect(int x, int y, const QString &particle_type = "heart", QWidget *parent = nullptr);

    QString effect_type;
    QVector<QPixmap> frames; // DISPLAY_SIZE squares; empty when none could be loaded
    int frame = 0;           // ticks lived; also picks the frame shown
    double opacity = 1.0;
    int rise_speed = 2; // pixels up per tick
    int current_y;
    QTimer *timer;     // the life tick
    QTimer *end_timer; // single shot from the end of life to destruction

    void load_particle_sprite();

public slots:
    void update_particle();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Hands the surface the frame and opacity of now.
    void show_picture();
    void draw_picture(QPainter &painter) const;
    bool life_is_over() const;
    void end_life();

    QVector<QRegion> frame_shapes_; // the opaque pixels of each frame
    QImage dissolved_frame_;        // the picture to show where nothing composites, else null
    std::unique_ptr<platform::FloatingSurface> surface_;
};
