/*
 * Prints a line through C stdio; percent signs in it stay literal.
 */
#include "output.h"

#include <cstdio>

namespace platform {

void print_line(const QString &line)
{
    std::printf("%s\n", qUtf8Printable(line));
    std::fflush(stdout);
}

} // namespace platform
