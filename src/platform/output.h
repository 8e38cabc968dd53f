// Notices and diagnostics: one UTF-8 line each on standard output, flushed at
// once so they show when the output is piped.
#pragma once

#include <QString>

namespace platform {
void print_line(const QString &line);
}
