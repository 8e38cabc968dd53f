// The pet as its behaviour engine, info card and debug overlay see it: the
// pet window implements this, and tests drive the engine with a plain fake.
#pragma once

#include <QRect>
#include <QString>
#include <vector>

class DesktopItem;
class PetStats;
struct PetTypeEntry;
class ProgressionSystem;
class SpriteManager;

class PetHost {
public:
    virtual ~PetHost() = default;

    // This pet's own type; another pet's switch never changes it.
    virtual const PetTypeEntry &pet_type() const = 0;

    // Position and size in global desktop pixels; the top-left is the position.
    virtual QRect pet_geometry() const = 0;
    virtual void move_pet(int x, int y) = 0;

    // Vertical speed, pixels per behaviour tick, downward positive.
    virtual double velocity_y() const = 0;
    virtual void set_velocity_y(double velocity) = 0;

    virtual SpriteManager &sprite_manager() = 0;
    virtual PetStats &stats() = 0;
    virtual ProgressionSystem &progression() = 0;
    // Every item this pet spawned, in spawn order, hidden ones included; a
    // list kept by the host, read on every tick without a copy.
    virtual const std::vector<DesktopItem *> &items() const = 0;

    virtual void show_notification(const QString &title, const QString &message) = 0;
};
