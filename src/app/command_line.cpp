/*
 * Turns the argument list into a request that either lets the program run, with its debug flag and
 * pet types, or carries finished text and an exit code for the caller to print. Parse errors,
 * help, version, stray arguments and unknown pet types are tested in that order, and the first
 * that applies ends the work. The check for locked pets stands apart because it needs the stored
 * progression, which parsing must not touch.
 */
#include "command_line.h"

#include "catalogue/cat_types.h"
#include "persistence/progression.h"

#include <QCommandLineParser>

namespace {

const QString PROGRAM = QStringLiteral("pippaloo");
// Built from PROGRAM when the program starts, so it must stay below it: constants in one source
// file are initialised in order.
const QString HELP_HINT = QStringLiteral("Try '%1 --help' for more information.\n").arg(PROGRAM);

CommandLineRequest answer(int exit_code, const QString &output, const QString &errors = {})
{
    CommandLineRequest request;
    request.run = false;
    request.exit_code = exit_code;
    request.output = output;
    request.errors = errors;
    return request;
}

CommandLineRequest usage_error(const QString &message)
{
    return answer(USAGE_ERROR, {}, PROGRAM + ": " + message + "\n" + HELP_HINT);
}

QString every_pet_type()
{
    QStringList keys;
    for (const PetTypeEntry &entry : CAT_TYPES)
        keys << entry.key;
    return keys.join(", ");
}

} // namespace

CommandLineRequest parse_command_line(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription("Small pixel-art animals that live on your desktop.");
    // "-platform xcb" and the like are the toolkit's; the toolkit reads them later.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Not addHelpOption(): its --help-all lists the toolkit's options, which
    // only a full GUI application can describe.
    const QCommandLineOption help({"h", "help"}, "Displays this help.");
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption pet(QStringLiteral("pet"),
                                 "Opens a pet of this type (mochi, black_cat, crow, ...); repeat it for "
                                 "more pets. The first is the main pet.",
                                 "type");
    const QCommandLineOption debug(QStringLiteral("debug"), "Prints diagnostic lines and draws the debug overlay "
                                                            "(the same as PIPPALOO_DEBUG=1).");
    parser.addOption(pet);
    parser.addOption(debug);
    // Declared only so that parsing accepts them. Each takes a value; otherwise "xcb" in
    // "-platform xcb" would count as a stray argument.
    for (const char *toolkit_option : {"platform", "display", "style"}) {
        QCommandLineOption option(toolkit_option, QString(), "value");
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    // parse() reports a mistake through its result, where process() would print and end the
    // program itself.
    if (!parser.parse(arguments))
        return usage_error(parser.errorText());
    // Answered before anything else: no file is read or written, no window opens.
    if (parser.isSet(help))
        return answer(0, parser.helpText());
    if (parser.isSet(version))
        return answer(0, PROGRAM + " " PIPPALOO_VERSION "\n");
    if (!parser.positionalArguments().isEmpty())
        return usage_error("unexpected argument '" + parser.positionalArguments().constFirst() + "'");

    CommandLineRequest request;
    request.debug = parser.isSet(debug);
    request.pet_types = parser.values(pet);
    // Callers look these types up again and use the entry without a null check, so no unknown type
    // may pass. Order and repeats are kept: "--pet crow --pet crow" asks for two crows.
    for (const QString &type : request.pet_types) {
        if (!find_cat_type(type))
            return answer(USAGE_ERROR, {},
                          PROGRAM + ": unknown pet type '" + type + "'. The pet types are: " + every_pet_type() +
                              "\n");
    }
    return request;
}

std::optional<QString> locked_pet_message(const PetTypeEntry &pet_type, const ProgressionSystem &progression)
{
    const std::optional<UnlockInfo> info = progression.get_unlock_info(pet_type.key);
    if (!info || info->is_unlocked)
        return std::nullopt;
    // Each later arg() fills the lowest number still left, so the calls must keep the order of %3
    // to %6.
    return QStringLiteral("%1: %2 is still locked: it needs level %3 and %4 coins (you are level %5 with %6 "
                          "coins). Unlock it from a pet's menu, under Switch Pet.\n")
        .arg(PROGRAM, pet_type.name)
        .arg(info->level_req)
        .arg(info->coin_cost)
        .arg(info->current_level)
        .arg(info->current_coins);
}
