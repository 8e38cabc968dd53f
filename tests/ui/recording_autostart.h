// A start-at-login registration that records what it is asked and answers
// as scripted, so no test touches the session's real autostart folder. It
// takes the real one's place for its lifetime.
#pragma once

#include "platform/autostart.h"

#include <QStringList>

namespace ui_fakes {

class RecordingAutostart final : public platform::Autostart {
public:
    RecordingAutostart() : guard_(*this) {}
    QString enable() override { return record("enable"); }
    QString disable() override { return record("disable"); }
    QString registered_program() const override { return registered; }

    QStringList calls;
    QString failure;    // what enable and disable answer
    QString registered; // what registered_program answers

private:
    QString record(const QString &call)
    {
        calls << call;
        return failure;
    }

    platform::ScopedSeam<platform::Autostart> guard_;
};

} // namespace ui_fakes
