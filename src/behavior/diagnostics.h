// The engine's diagnostic lines: printed only while the configuration's
// debug switch is on, one flushed line each.
#pragma once

#include "catalogue/config.h"

#include <QString>
#include <cstdio>

namespace behavior {

inline void debug_line(const QString &line)
{
    if (!config::DEBUG_MODE)
        return;
    std::printf("%s\n", qUtf8Printable(line));
    std::fflush(stdout);
}

} // namespace behavior
