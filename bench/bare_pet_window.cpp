// The floor for the whole-process probe: the least a desktop pet can do in Qt
// Widgets. N frameless, translucent, always-on-top windows, each showing a
// four-frame sprite enlarged three times, repainting only when its frame
// changes (every 150 ms); a share of them walk one pixel every 50 ms. One
// frame timer and one walking timer serve every window.
//
// SHAPES tells how each window is shaped to its frame's opaque pixels at
// every change of frame, so that the shapes' own cost can be measured on a
// life that is the same every run (bench/shapes_compare.sh): "none", "mask"
// (Qt's setMask) or "program" (the way the program shapes its windows).
//
// Usage: bare_pet_window SPRITE_STRIP [WINDOWS=1] [WALKING_SHARE=0.0] [SHAPES=none]
#include "catalogue/picture_shape.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int FRAME = 32;
constexpr int SCALE = 3;
constexpr int SIDE = FRAME * SCALE;
constexpr int FRAME_MS = 150;
constexpr int WALK_MS = 50;

enum class Shapes { None, QtMask, Program };

struct Frame {
    QPixmap picture;
    QRegion shape;
};

class BareWindow : public QWidget {
public:
    BareWindow(const std::vector<Frame> &frames, QPoint at, Shapes shapes) : frames_(frames), shapes_(shapes)
    {
        setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool |
                       Qt::X11BypassWindowManagerHint);
        setAttribute(Qt::WA_TranslucentBackground);
        setFixedSize(SIDE, SIDE);
        move(at);
        show_shape();
    }
    void next_frame()
    {
        frame_ = (frame_ + 1) % int(frames_.size());
        show_shape();
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).drawPixmap(0, 0, current().picture); }

private:
    const Frame &current() const { return frames_[std::size_t(frame_)]; }
    void show_shape()
    {
        if (shapes_ == Shapes::QtMask)
            setMask(current().shape);
        else if (shapes_ == Shapes::Program)
            picture_shape::set_window_shape(*this, current().shape);
    }

    const std::vector<Frame> &frames_;
    Shapes shapes_;
    int frame_ = 0;
};

Shapes shapes_named(const char *name)
{
    if (std::strcmp(name, "mask") == 0)
        return Shapes::QtMask;
    if (std::strcmp(name, "program") == 0)
        return Shapes::Program;
    return Shapes::None;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SPRITE_STRIP [WINDOWS] [WALKING_SHARE] [none|mask|program]\n", argv[0]);
        return 2;
    }
    const QImage strip(QString::fromLocal8Bit(argv[1]));
    const int count = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    const double walking_share = argc > 3 ? std::atof(argv[3]) : 0.0;
    const Shapes shapes = argc > 4 ? shapes_named(argv[4]) : Shapes::None;
    if (strip.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<Frame> frames;
    for (int x = 0; x + FRAME <= strip.width(); x += FRAME) {
        const QImage picture = strip.copy(x, 0, FRAME, FRAME).scaled(SIDE, SIDE);
        frames.push_back({QPixmap::fromImage(picture), picture_shape::opaque_region(picture)});
    }

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    std::vector<std::unique_ptr<BareWindow>> windows;
    for (int i = 0; i < count; ++i) {
        const QPoint at(20 + (i * 37) % (screen.width() - SIDE - 40), screen.height() - 50 - SIDE - (i % 5) * 20);
        windows.push_back(std::make_unique<BareWindow>(frames, at, shapes));
        windows.back()->show();
    }
    const int walkers = int(count * walking_share + 0.5);

    QTimer frame_timer;
    QObject::connect(&frame_timer, &QTimer::timeout, [&] {
        for (auto &window : windows)
            window->next_frame();
    });
    frame_timer.start(FRAME_MS);
    QTimer walk_timer;
    QObject::connect(&walk_timer, &QTimer::timeout, [&] {
        for (int i = 0; i < walkers; ++i) {
            BareWindow &window = *windows[std::size_t(i)];
            const int x = window.x() + 1 < screen.width() - SIDE ? window.x() + 1 : 0;
            window.move(x, window.y());
        }
    });
    if (walkers > 0)
        walk_timer.start(WALK_MS);
    return app.exec();
}
