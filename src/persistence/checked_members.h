// Reads the members of one stored object for a store that writes them back.
// A missing member takes the caller's default quietly; one of the wrong type
// or out of range is replaced as well, but noted, so that the file as it was
// can be kept before the replacement is saved over it.
#pragma once

#include "json_file.h"

#include <QStringList>
#include <optional>

class CheckedMembers {
public:
    // Anything but an object reads as an object without members.
    explicit CheckedMembers(const JsonRecord &object);

    // Numbers outside [low, high] are held to the nearer end.
    double number(const char *key, double fallback, double low, double high);
    // Fractions are cut toward zero; numbers outside [low, high] held to it.
    long long whole(const char *key, long long fallback, long long low, long long high);
    // A text, or nothing for a missing or null member.
    std::optional<QString> text_or_null(const char *key);
    // A list of texts; entries that are not texts are left out.
    QStringList texts(const char *key, const QStringList &fallback);

    void note_damage() { damaged_ = true; }
    bool found_damage() const { return damaged_; }

private:
    const JsonRecord *member(const char *key) const;

    const JsonRecord &object_;
    bool damaged_ = false;
};
