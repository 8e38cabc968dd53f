// The program's command line: which pets to open, or an answer (help,
// version, a mistake) to print before anything is read, written or shown.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class ProgressionSystem;
struct PetTypeEntry;

struct CommandLineRequest {
    // False when the program is to print `output` and `errors` and end with
    // `exit_code` instead of running.
    bool run = true;
    int exit_code = 0;
    QString output;        // for standard output
    QString errors;        // for standard error
    QStringList pet_types; // one pet window per entry, the first the main pet; none: the remembered pet
    bool debug = false;
};

// Reads the arguments as QCoreApplication::arguments() gives them (the
// program's name first). Touches no file.
CommandLineRequest parse_command_line(const QStringList &arguments);

// What a pet type still needs before it may be opened from the command line,
// or nothing when it is unlocked (or free).
std::optional<QString> locked_pet_message(const PetTypeEntry &pet_type, const ProgressionSystem &progression);

// The exit status of a command line the program cannot follow.
constexpr int USAGE_ERROR = 2;
