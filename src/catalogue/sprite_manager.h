// Turns one pet type's sprite files into animations and hands the pet window
// one ready-to-draw frame at a time.
#pragma once

#include "cat_types.h"
#include "config.h"
#include "picture_shape.h"

#include <QImage>
#include <QMovie>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

struct AnimationRecord {
    enum class Type { Frames, Movie, Pixmap };
    Type type = Type::Frames;
    std::vector<QPixmap> frames;   // Type::Frames
    std::unique_ptr<QMovie> movie; // Type::Movie
    QPixmap pixmap;                // Type::Pixmap (the placeholder)
    int frame_count = 0;           // Type::Frames only
};

class SpriteManager {
public:
    // Loads the animations of the pet type at once.
    explicit SpriteManager(const PetTypeEntry &pet_type, int window_size = config::WINDOW_WIDTH);
    ~SpriteManager();
    SpriteManager(const SpriteManager &) = delete;
    SpriteManager &operator=(const SpriteManager &) = delete;

    // Scaled to window_size and mirrored when flipped; null when nothing shows.
    QPixmap get_current_sprite();
    // Draws the same picture centred in a window_size square at the
    // painter's origin, enlarged by the painter: what a window paints.
    void draw_current(QPainter &painter);
    // get_current_sprite() as a window shows it: its shape drawn centred in
    // a window_size square, and a name that only this picture has among the
    // pictures of this animal at this size. Worked out once per picture and
    // shared by every window of the same animal at the same size.
    struct Picture {
        picture_shape::Shape shape;
        QString name;
    };
    const Picture &current_picture();
    picture_shape::Shape current_shape() { return current_picture().shape; }
    void next_frame();
    // Whether next_frame() would show another picture (false for a one-frame
    // animation and a held last frame), so a still window needs no wake-up.
    bool next_frame_changes_picture() const;
    void set_animation(const QString &animation_name, bool loop = true, std::function<void()> callback = {});
    void set_flipped(bool flipped);

    void load_individual_animations(const PetTypeEntry &pet_type);
    void load_vertical_sprite_sheet(const PetTypeEntry &cat_config);
    void create_placeholder_sprite();

    QString current_animation = config::IDLE_ANIMATION_NAME;
    int current_frame = 0;
    bool flipped = false;
    bool animation_loop = true;
    std::function<void()> animation_callback;
    int window_size = config::WINDOW_WIDTH;
    std::map<QString, AnimationRecord> loaded_animations;
    QMovie *current_movie = nullptr;

private:
    // One picture: an animation's frame (or a movie's) in one facing; the
    // scale is the manager's own.
    struct PictureKey {
        QString animation;
        int frame;
        bool flipped;
        bool operator<(const PictureKey &other) const
        {
            return std::tie(animation, frame, flipped) < std::tie(other.animation, other.frame, other.flipped);
        }
    };
    using Shapes = std::map<PictureKey, Picture>;
    // The shapes worked out for this animal at this size, shared with every
    // other manager of the same animal and size while one of them lives.
    static std::shared_ptr<Shapes> shared_shapes(const PetTypeEntry &pet_type, int window_size);
    // The frames cut from a picture file, shared the same way; decode runs
    // only when no living manager has cut them yet.
    std::shared_ptr<const std::vector<QPixmap>> shared_cells(const QString &path, int cell, int row,
                                                             int first_column, int count,
                                                             const std::function<QImage()> &decode);

    // The record shown now; an animation that is not loaded gives way to idle.
    const AnimationRecord *current_record();
    PictureKey current_picture_key(const AnimationRecord &current) const;
    // The current frame as loaded (a movie's already at window size).
    QPixmap current_frame_picture();
    QSize drawn_size(const QPixmap &frame) const;
    void draw_frame(QPainter &painter, const QPixmap &frame, const QRect &target) const;

    std::shared_ptr<Shapes> shapes_;
    std::set<QString> reported_missing_; // animations asked for and not loaded, said once
    std::vector<std::shared_ptr<const std::vector<QPixmap>>> kept_cells_; // keeps the shared frames alive
};
