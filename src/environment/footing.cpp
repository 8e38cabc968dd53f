#include "environment/footing.h"

bool Footing::operator==(const Footing &other) const
{
    return kind == other.kind && window == other.window && line == other.line && left == other.left &&
           right == other.right;
}

bool Footing::same_holder(const Footing &other) const
{
    if (kind != other.kind || window != other.window)
        return false;
    // A screen's ground does not move; a window's top may.
    return kind != Kind::Ground || *this == other;
}
