// Turns one pet type's sprite files into animations and hands the pet window
// one ready-to-draw frame at a time.
#pragma once

#include "cat_types.h"
#include "config.h"
#include "picture_shape.h"

#include <QMovie>
#include <QPixmap>
#include <QString>
#include <functional>
#include <map>
#include <memory>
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
    // Prepared once per picture and shared by every window of the same
    // animal at the same size.
    QPixmap get_current_sprite();
    // The shape of get_current_sprite() drawn centred in a window_size
    // square; worked out once per picture and kept with it.
    picture_shape::Shape current_shape();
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
    // A picture ready to draw, and its shape in the window.
    struct Prepared {
        QPixmap picture;
        picture_shape::Shape shape;
    };
    using PreparedPictures = std::map<PictureKey, Prepared>;
    // The pictures prepared for this animal at this size, shared with every
    // other manager of the same animal and size while one of them lives.
    static std::shared_ptr<PreparedPictures> shared_pictures(const PetTypeEntry &pet_type, int window_size);

    // The record shown now; an animation that is not loaded gives way to idle.
    const AnimationRecord *current_record();
    PictureKey current_picture_key() const;
    const Prepared &current_prepared();
    QPixmap scaled_current_frame(const AnimationRecord &record) const;

    std::shared_ptr<PreparedPictures> prepared_;
};
