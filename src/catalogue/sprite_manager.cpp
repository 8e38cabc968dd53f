/*
 * Loads a pet type's GIFs, strips or sprite sheet into named records, then steps, draws and
 * outlines the current one. The animation name, the frame and the facing together decide what is
 * shown, and the same three form the key under which a worked-out shape is stored. next_frame()
 * steps only cut frames, a movie being left to QMovie's own timer. Two static registries of weak
 * pointers let managers share cut frames and shapes, while the managers hold the strong pointers
 * that keep the entries alive.
 */
#include "sprite_manager.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTransform>
#include <optional>

namespace {

// Side in pixels of one square frame in a strip, and the cell size of a sheet whose frame_size is
// not positive.
constexpr int STRIP_FRAME_SIZE = 32;

using config::debug_line;

// Cuts square cells from an image; a file that decodes to nothing gives none.
std::vector<QPixmap> cut_cells(const QImage &image, int cell, int row, int first_column, int count)
{
    std::vector<QPixmap> frames;
    if (image.isNull())
        return frames;
    // A count of zero or less cuts nothing, which the loaders take as an animation to leave out.
    // QImage::copy also accepts a cell beyond the image's edge, so the list always has count
    // entries here.
    for (int i = 0; i < count; ++i)
        frames.push_back(QPixmap::fromImage(image.copy((first_column + i) * cell, row * cell, cell, cell)));
    return frames;
}

// One picture file, decoded once while it is open in the program: several
// windows of the same animal read the same frames.
class DecodedFile {
public:
    explicit DecodedFile(const QString &path) : path_(path) {}
    const QImage &image()
    {
        // A failed decode is stored as well, as a null image, so the file is not tried again
        // through this object.
        if (!image_)
            image_ = QImage(path_);
        return *image_;
    }

private:
    QString path_;
    std::optional<QImage> image_;
};

} // namespace

std::shared_ptr<const std::vector<QPixmap>> SpriteManager::shared_cells(const QString &path, int cell, int row,
                                                                        int first_column, int count,
                                                                        const std::function<QImage()> &decode)
{
    // Weak: the frames go with the last window that shows them, so a picture
    // pack changed on disk is read afresh by the next one.
    using Key = std::tuple<QString, int, int, int, int>;
    static std::map<Key, std::weak_ptr<const std::vector<QPixmap>>> registry;
    const Key key{path, cell, row, first_column, count};
    // lock() gives null both for a key never seen and for frames that have since been freed;
    // either way the cells are cut anew.
    std::shared_ptr<const std::vector<QPixmap>> frames = registry[key].lock();
    if (!frames) {
        frames = std::make_shared<const std::vector<QPixmap>>(cut_cells(decode(), cell, row, first_column, count));
        registry[key] = frames;
    }
    // The loaders copy the vector into their record, so this entry is what keeps the registry's
    // weak pointer alive for later managers. QPixmap is implicitly shared, so those copies do not
    // double the pixels.
    kept_cells_.push_back(frames);
    return frames;
}

std::shared_ptr<SpriteManager::Shapes> SpriteManager::shared_shapes(const PetTypeEntry &pet_type, int window_size)
{
    // Weak, like the frames.
    static std::map<std::tuple<QString, QString, int>, std::weak_ptr<Shapes>> registry;
    // The size belongs in the key because the stored regions are in window pixels.
    const auto key = std::make_tuple(pet_type.key, config::get_resource_path(pet_type.base_path), window_size);
    std::shared_ptr<Shapes> shapes = registry[key].lock();
    if (!shapes) {
        shapes = std::make_shared<Shapes>();
        registry[key] = shapes;
    }
    return shapes;
}

SpriteManager::SpriteManager(const PetTypeEntry &pet_type, int window_size)
    : window_size(window_size), shapes_(shared_shapes(pet_type, window_size))
{
    if (pet_type.sprite_type == QLatin1String("spritesheet"))
        load_vertical_sprite_sheet(pet_type);
    else
        load_individual_animations(pet_type);
}

SpriteManager::~SpriteManager()
{
    // The movie is owned by loaded_animations, which is destroyed only after this body, so the
    // pointer is still valid.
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
            DecodedFile strip(file_path);
            // Read from the header alone: a strip 128 pixels wide has 4 frames. An unreadable size
            // has width -1, and -1 / 32 is 0, so such a file ends up with no frames and is skipped
            // below.
            const int columns = QImageReader(file_path).size().width() / STRIP_FRAME_SIZE;
            record.frames =
                *shared_cells(file_path, STRIP_FRAME_SIZE, 0, 0, columns, [&strip] { return strip.image(); });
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
    // The sheet's width is in its header: the pixels are decoded only when
    // no open window has cut these cells yet.
    DecodedFile sheet(sheet_path);
    const int cell = cat_config.frame_size > 0 ? cat_config.frame_size : STRIP_FRAME_SIZE;
    // Rounds down to whole cells: a sheet 200 pixels wide with cells of 32 has 6 columns.
    const int whole_columns = QImageReader(sheet_path).size().width() / cell;
    for (const auto &[name, source] : cat_config.animations) {
        if (!source.cells)
            continue;
        const SheetAnimationSpec &layout = *source.cells;
        const int count = layout.form == SheetAnimationSpec::Form::WholeRow ? whole_columns : layout.frame_count;
        AnimationRecord record;
        record.frames = *shared_cells(sheet_path, cell, layout.row, layout.start_column, count,
                                      [&sheet] { return sheet.image(); });
        record.frame_count = int(record.frames.size());
        // Frame records enter the map only with at least one frame; the modulo by frame_count in
        // drawing and stepping relies on that.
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

// Stored under the idle name, where current_animation starts, so it is found without a call to
// set_animation().
void SpriteManager::create_placeholder_sprite()
{
    QImage image(window_size, window_size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setBrush(QColor(255, 182, 193, 200));
        // Inset by 20 pixels on each side: a window_size of 100 gives an ellipse 60 across.
        painter.drawEllipse(20, 20, window_size - 40, window_size - 40);
    }
    AnimationRecord record;
    record.type = AnimationRecord::Type::Pixmap;
    record.pixmap = QPixmap::fromImage(image);
    loaded_animations[config::IDLE_ANIMATION_NAME] = std::move(record);
}

// Not a plain lookup: a name that is not loaded is replaced by idle in current_animation itself.
// Null means that idle is missing too, and the callers then show nothing.
const AnimationRecord *SpriteManager::current_record()
{
    auto found = loaded_animations.find(current_animation);
    if (found == loaded_animations.end()) {
        current_animation = config::IDLE_ANIMATION_NAME;
        found = loaded_animations.find(current_animation);
    }
    return found == loaded_animations.end() ? nullptr : &found->second;
}

QPixmap SpriteManager::current_frame_picture()
{
    const AnimationRecord *record = current_record();
    if (!record)
        return {};
    switch (record->type) {
    case AnimationRecord::Type::Movie:
        return record->movie->currentPixmap();
    case AnimationRecord::Type::Frames: {
        const int count = record->frame_count;
        // In C++ % keeps the sign of the left side, so count is added before the second %. With 4
        // frames, -1 gives 3 and 5 gives 1.
        return record->frames[std::size_t(((current_frame % count) + count) % count)];
    }
    case AnimationRecord::Type::Pixmap:
        return record->pixmap;
    }
    return {};
}

QSize SpriteManager::drawn_size(const QPixmap &frame) const
{
    // The longer side fills the window: a 64 x 32 frame in a window of 128 becomes 128 x 64.
    return frame.size().scaled(window_size, window_size, Qt::KeepAspectRatio);
}

void SpriteManager::draw_frame(QPainter &painter, const QPixmap &frame, const QRect &target) const
{
    // Enlarged with the painter, pixel for pixel (no smoothing): no scaled
    // copy of any frame is ever made or kept.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.translate(target.topLeft());
    if (flipped) {
        // Scaling by -1 mirrors about the origin, which alone would put the frame left of the
        // target. Moving to the right edge first brings it back: at width 100, column 0 lands on
        // 100 and column 100 on 0.
        painter.translate(target.width(), 0);
        painter.scale(-1, 1);
    }
    painter.drawPixmap(QRect(QPoint(0, 0), target.size()), frame);
    painter.restore();
}

QPixmap SpriteManager::get_current_sprite()
{
    const QPixmap frame = current_frame_picture();
    if (frame.isNull())
        return frame;
    QPixmap sprite(drawn_size(frame));
    sprite.fill(Qt::transparent);
    QPainter painter(&sprite);
    draw_frame(painter, frame, sprite.rect());
    return sprite;
}

void SpriteManager::draw_current(QPainter &painter)
{
    const QPixmap frame = current_frame_picture();
    if (frame.isNull())
        return;
    const QSize size = drawn_size(frame);
    draw_frame(painter, frame,
               QRect(QPoint((window_size - size.width()) / 2, (window_size - size.height()) / 2), size));
}

SpriteManager::PictureKey SpriteManager::current_picture_key(const AnimationRecord &record) const
{
    int frame = 0;
    if (record.type == AnimationRecord::Type::Frames) {
        const int count = record.frame_count;
        // Wrapped exactly as in current_frame_picture(), so the key names the frame that is drawn.
        frame = ((current_frame % count) + count) % count;
    } else if (current_movie) {
        frame = current_movie->currentFrameNumber();
    }
    return {current_animation, frame, flipped};
}

const SpriteManager::Picture &SpriteManager::current_picture()
{
    static const Picture nothing;
    // Must come before the key is built, since it may switch current_animation to idle.
    const AnimationRecord *record = current_record();
    if (!record)
        return nothing;
    const PictureKey key = current_picture_key(*record);
    const auto known = shapes_->find(key);
    if (known != shapes_->end())
        return known->second;
    const QPixmap sprite = get_current_sprite();
    Picture picture{picture_shape::shape_of(sprite.toImage()),
                    key.animation + QLatin1Char('/') + QString::number(key.frame) +
                        (key.flipped ? QLatin1String("/flipped") : QLatin1String())};
    // The region is in the sprite's own coordinates until here. It moves by the margins
    // draw_current() uses, so shape and paint line up: a 128 x 64 sprite in a window of 128 moves
    // down by 32.
    picture.shape.region.translate((window_size - sprite.width()) / 2, (window_size - sprite.height()) / 2);
    // Adding to a std::map does not move its entries, so references returned earlier stay valid as
    // long as the shared map lives.
    return shapes_->emplace(key, std::move(picture)).first->second;
}

// Follows the branches of next_frame(), so the two must change together. Without a loop or
// callback, frame 1 of 3 gives true and frame 2 gives false.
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
        // A moved-from std::function is in an unspecified state, so it is emptied explicitly.
        // Doing this after the call would wipe out a callback that the call itself had just set.
        animation_callback = nullptr;
        callback();
    }
}

void SpriteManager::set_animation(const QString &animation_name, bool loop, std::function<void()> callback)
{
    const auto found = loaded_animations.find(animation_name);
    if (found == loaded_animations.end()) {
        // Said once per name: an animal without a pose is asked for it at
        // every press or mood, and the line would bury the others.
        if (config::DEBUG_MODE && reported_missing_.insert(animation_name).second)
            debug_line("⚠️ Animation '" + animation_name + "' not found, staying on '" + current_animation +
                       "'");
        return;
    }
    // Replaced even when this animation is already current; the frame position then stays, so
    // asking again does not restart it. A name that is not loaded never gets here and leaves the
    // earlier loop and callback in place.
    animation_loop = loop;
    animation_callback = callback;
    if (animation_name == current_animation)
        return;
    // The record keeps the old movie, which would otherwise run on unseen.
    if (current_movie)
        current_movie->stop();
    current_animation = animation_name;
    current_frame = 0;
    current_movie = nullptr;
    AnimationRecord &record = found->second;
    if (record.type == AnimationRecord::Type::Movie) {
        QMovie *movie = record.movie.get();
        // Drops the connections of an earlier run; without this they would pile up each time the
        // animation is chosen again, and old callbacks would fire.
        movie->disconnect();
        if (loop) {
            // A GIF may carry its own repeat count; a looping animation never ends.
            QObject::connect(movie, &QMovie::finished, movie, &QMovie::start);
        } else {
            QObject::connect(movie, &QMovie::frameChanged, movie, [movie, callback](int frame) {
                if (frame != movie->frameCount() - 1)
                    return;
                // Reached at the last frame, number 3 of a 4-frame movie. Pausing first holds that
                // frame before the callback runs.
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
    // The parameter hides the member, hence this->. Nothing is redrawn here: the next draw or
    // picture key reads the new facing.
    this->flipped = flipped;
}
