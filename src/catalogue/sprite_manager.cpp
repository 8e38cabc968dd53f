#include "sprite_manager.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTransform>

namespace {

constexpr int STRIP_FRAME_SIZE = 32;

using config::debug_line;

// Cuts square cells from an image; a file that decodes to nothing gives none.
std::vector<QPixmap> cut_cells(const QImage &image, int cell, int row, int first_column, int count)
{
    std::vector<QPixmap> frames;
    if (image.isNull())
        return frames;
    for (int i = 0; i < count; ++i)
        frames.push_back(QPixmap::fromImage(image.copy((first_column + i) * cell, row * cell, cell, cell)));
    return frames;
}

} // namespace

std::shared_ptr<SpriteManager::PreparedPictures> SpriteManager::shared_pictures(const PetTypeEntry &pet_type,
                                                                                int window_size)
{
    // Weak: the pictures go with the last window of the animal, so a picture
    // pack changed on disk is read afresh by the next one.
    static std::map<std::tuple<QString, QString, int>, std::weak_ptr<PreparedPictures>> registry;
    const auto key = std::make_tuple(pet_type.key, config::get_resource_path(pet_type.base_path), window_size);
    std::shared_ptr<PreparedPictures> pictures = registry[key].lock();
    if (!pictures) {
        pictures = std::make_shared<PreparedPictures>();
        registry[key] = pictures;
    }
    return pictures;
}

SpriteManager::SpriteManager(const PetTypeEntry &pet_type, int window_size)
    : window_size(window_size), prepared_(shared_pictures(pet_type, window_size))
{
    if (pet_type.sprite_type == QLatin1String("spritesheet"))
        load_vertical_sprite_sheet(pet_type);
    else
        load_individual_animations(pet_type);
}

SpriteManager::~SpriteManager()
{
    if (current_movie)
        current_movie->stop();
}

void SpriteManager::load_individual_animations(const PetTypeEntry &pet_type)
{
    for (const auto &[name, source] : pet_type.animations) {
        const QString file_path = config::get_resource_path(pet_type.base_path + "/" + source.file);
        if (!QFileInfo::exists(file_path)) {
            debug_line("⚠️ Animation file not found: " + file_path);
            continue;
        }
        AnimationRecord record;
        if (file_path.endsWith(QLatin1String(".gif"))) {
            record.type = AnimationRecord::Type::Movie;
            record.movie = std::make_unique<QMovie>(file_path);
            record.movie->setScaledSize(QSize(window_size, window_size));
        } else {
            const QImage strip(file_path);
            record.frames = cut_cells(strip, STRIP_FRAME_SIZE, 0, 0, strip.width() / STRIP_FRAME_SIZE);
            record.frame_count = int(record.frames.size());
            if (record.frame_count == 0)
                continue; // nothing to step or draw
        }
        loaded_animations[name] = std::move(record);
        debug_line("✅ Loaded animation: " + name + " from " + source.file);
    }
    if (loaded_animations.count(config::IDLE_ANIMATION_NAME))
        set_animation(config::IDLE_ANIMATION_NAME);
}

void SpriteManager::load_vertical_sprite_sheet(const PetTypeEntry &cat_config)
{
    const QString sheet_path = config::get_resource_path(cat_config.base_path + "/" + cat_config.sprite_sheet);
    if (!QFileInfo::exists(sheet_path)) {
        debug_line("⚠️ Sprite sheet not found: " + sheet_path);
        create_placeholder_sprite();
        return;
    }
    const QImage sheet(sheet_path);
    const int cell = cat_config.frame_size > 0 ? cat_config.frame_size : STRIP_FRAME_SIZE;
    const int whole_columns = sheet.width() / cell;
    for (const auto &[name, source] : cat_config.animations) {
        if (!source.cells)
            continue;
        const SheetAnimationSpec &layout = *source.cells;
        const int count = layout.form == SheetAnimationSpec::Form::WholeRow ? whole_columns : layout.frame_count;
        AnimationRecord record;
        record.frames = cut_cells(sheet, cell, layout.row, layout.start_column, count);
        record.frame_count = int(record.frames.size());
        if (record.frame_count == 0)
            continue;
        loaded_animations[name] = std::move(record);
        debug_line(QString("✅ Loaded animation: %1 (row %2, col %3, %4 frames)")
                       .arg(name)
                       .arg(layout.row)
                       .arg(layout.start_column)
                       .arg(count));
    }
    if (loaded_animations.count(config::IDLE_ANIMATION_NAME))
        set_animation(config::IDLE_ANIMATION_NAME);
}

void SpriteManager::create_placeholder_sprite()
{
    QImage image(window_size, window_size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setBrush(QColor(255, 182, 193, 200));
        painter.drawEllipse(20, 20, window_size - 40, window_size - 40);
    }
    AnimationRecord record;
    record.type = AnimationRecord::Type::Pixmap;
    record.pixmap = QPixmap::fromImage(image);
    loaded_animations[config::IDLE_ANIMATION_NAME] = std::move(record);
}

const AnimationRecord *SpriteManager::current_record()
{
    if (!loaded_animations.count(current_animation))
        current_animation = config::IDLE_ANIMATION_NAME;
    const auto found = loaded_animations.find(current_animation);
    return found == loaded_animations.end() ? nullptr : &found->second;
}

QPixmap SpriteManager::scaled_current_frame(const AnimationRecord &record) const
{
    QPixmap frame;
    switch (record.type) {
    case AnimationRecord::Type::Movie:
        frame = record.movie->currentPixmap();
        break;
    case AnimationRecord::Type::Frames: {
        const int count = record.frame_count;
        frame = record.frames[std::size_t(((current_frame % count) + count) % count)];
        break;
    }
    case AnimationRecord::Type::Pixmap:
        frame = record.pixmap;
        break;
    }
    if (frame.isNull())
        return frame;
    frame = frame.scaled(window_size, window_size, Qt::KeepAspectRatio, Qt::FastTransformation);
    if (flipped)
        frame = frame.transformed(QTransform().scale(-1, 1));
    return frame;
}

const SpriteManager::Prepared &SpriteManager::current_prepared()
{
    static const Prepared nothing;
    const AnimationRecord *record = current_record();
    if (!record)
        return nothing;
    const PictureKey key = current_picture_key();
    const auto known = prepared_->find(key);
    if (known != prepared_->end())
        return known->second;
    Prepared prepared{scaled_current_frame(*record), {}};
    prepared.shape = picture_shape::shape_of(prepared.picture.toImage());
    prepared.shape.region.translate((window_size - prepared.picture.width()) / 2,
                                    (window_size - prepared.picture.height()) / 2);
    return (*prepared_)[key] = std::move(prepared);
}

QPixmap SpriteManager::get_current_sprite()
{
    return current_prepared().picture;
}

SpriteManager::PictureKey SpriteManager::current_picture_key() const
{
    const auto found = loaded_animations.find(current_animation);
    int frame = 0;
    if (found != loaded_animations.end() && found->second.type == AnimationRecord::Type::Frames) {
        const int count = found->second.frame_count;
        frame = ((current_frame % count) + count) % count;
    } else if (current_movie) {
        frame = current_movie->currentFrameNumber();
    }
    return {current_animation, frame, flipped};
}

picture_shape::Shape SpriteManager::current_shape()
{
    return current_prepared().shape;
}

bool SpriteManager::next_frame_changes_picture() const
{
    const auto found = loaded_animations.find(current_animation);
    if (found == loaded_animations.end() || found->second.type != AnimationRecord::Type::Frames)
        return false; // a movie runs on its own clock
    const int count = found->second.frame_count;
    // A held last frame with a callback still has that callback to run.
    return animation_loop ? count > 1 : (current_frame < count - 1 || bool(animation_callback));
}

void SpriteManager::next_frame()
{
    const auto found = loaded_animations.find(current_animation);
    if (found == loaded_animations.end() || found->second.type != AnimationRecord::Type::Frames)
        return;
    const int count = found->second.frame_count;
    if (animation_loop) {
        current_frame = (current_frame + 1) % count;
        return;
    }
    if (current_frame < count - 1) {
        ++current_frame;
        return;
    }
    current_frame = count - 1;
    if (animation_callback) {
        // Cleared before it runs: the usual callback sets another animation.
        auto callback = std::move(animation_callback);
        animation_callback = nullptr;
        callback();
    }
}

void SpriteManager::set_animation(const QString &animation_name, bool loop, std::function<void()> callback)
{
    const auto found = loaded_animations.find(animation_name);
    if (found == loaded_animations.end()) {
        debug_line("⚠️ Animation '" + animation_name + "' not found, staying on '" + current_animation + "'");
        return;
    }
    animation_loop = loop;
    animation_callback = callback;
    if (animation_name == current_animation)
        return;
    if (current_movie)
        current_movie->stop();
    current_animation = animation_name;
    current_frame = 0;
    current_movie = nullptr;
    AnimationRecord &record = found->second;
    if (record.type == AnimationRecord::Type::Movie) {
        QMovie *movie = record.movie.get();
        movie->disconnect();
        if (loop) {
            // A GIF may carry its own repeat count; a looping animation never ends.
            QObject::connect(movie, &QMovie::finished, movie, &QMovie::start);
        } else {
            QObject::connect(movie, &QMovie::frameChanged, movie, [movie, callback](int frame) {
                if (frame != movie->frameCount() - 1)
                    return;
                movie->setPaused(true);
                if (callback)
                    callback();
            });
        }
        movie->start();
        current_movie = movie;
    }
}

void SpriteManager::set_flipped(bool flipped)
{
    this->flipped = flipped;
}
