/*
 * Decides what to do about a GNOME Shell extension, with functions that keep no state. The shell's
 * number becomes an ExtensionState, which extension_step weighs against the copies on disk.
 * Separately, the shell's version picks the extension's style, and the printed list of enabled
 * extensions is parsed, extended and quoted anew.
 */
#include "gnome_extension_plan.h"

namespace platform::wayland {
namespace {

// GVariant's text form of an array of strings: each string quoted with ' or
// ", backslash escapes inside. Nullopt for anything else.
std::optional<QStringList> string_list(QString text)
{
    text = text.trimmed();
    // An empty array is printed with its type in front, since bare brackets would not tell what it
    // holds.
    if (text.startsWith(QLatin1String("@as ")))
        text = text.mid(4).trimmed();
    if (!text.startsWith(QLatin1Char('[')) || !text.endsWith(QLatin1Char(']')))
        return std::nullopt;
    QStringList items;
    int at = 1;
    // The index of the closing bracket, which the loops below treat as the end of the text.
    const int end = int(text.size()) - 1;
    auto skip_spaces = [&] {
        while (at < end && text[at].isSpace())
            ++at;
    };
    skip_spaces();
    while (at < end) {
        const QChar quote = text[at];
        if (quote != QLatin1Char('\'') && quote != QLatin1Char('"'))
            return std::nullopt;
        QString item;
        for (++at;; ++at) {
            if (at >= end)
                return std::nullopt;
            // The character after a backslash is taken as it stands, so an escaped quote does not
            // end the string.
            if (text[at] == QLatin1Char('\\') && at + 1 < end)
                item += text[++at];
            else if (text[at] == quote)
                break;
            else
                item += text[at];
        }
        items << item;
        ++at;
        skip_spaces();
        if (at < end) {
            if (text[at] != QLatin1Char(','))
                return std::nullopt;
            ++at;
            skip_spaces();
            // A comma must be followed by another string: ['a',] is refused.
            if (at == end)
                return std::nullopt;
        }
    }
    return items;
}

QString quoted(QString item)
{
    // Backslashes go first, or those added before the quotes would be doubled too: it's becomes
    // 'it\'s'.
    item.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + item + QLatin1Char('\'');
}

} // namespace

ExtensionState extension_state_from_number(std::optional<double> state)
{
    if (!state)
        return ExtensionState::Unknown;
    switch (int(*state)) {
    case 1:
        return ExtensionState::Enabled;
    case 2:
    case 6: // initialized: loaded, never enabled
        return ExtensionState::Disabled;
    case 3:
        return ExtensionState::Error;
    case 4:
        return ExtensionState::OutOfDate;
    case 99: // uninstalled
        return ExtensionState::Unknown;
    default:
        return ExtensionState::Other;
    }
}

ExtensionStep extension_step(ExtensionState state, bool installed_copy, bool current_user_copy)
{
    switch (state) {
    case ExtensionState::Enabled:
        return ExtensionStep::Serve;
    case ExtensionState::Disabled:
    case ExtensionState::Other:
        return ExtensionStep::Enable;
    case ExtensionState::Error:
    case ExtensionState::OutOfDate:
        // Installing the same copy again would change nothing, so the user's current copy failing
        // is final; any other copy gets replaced.
        return current_user_copy ? ExtensionStep::Failed : ExtensionStep::InstallForLogin;
    case ExtensionState::Unknown:
        break;
    }
    // The shell does not know the extension: a copy on disk has yet to be read, and without one
    // there is something to install first.
    return installed_copy || current_user_copy ? ExtensionStep::WaitForLogin : ExtensionStep::InstallForLogin;
}

QString extension_style(const QString &shell_version)
{
    bool number = false;
    // Only the part before the first dot counts: 44.2 gives imports, 45.1 gives module, and text
    // without a leading number also gives module.
    const int major = shell_version.section(QLatin1Char('.'), 0, 0).toInt(&number);
    return number && major < 45 ? QStringLiteral("imports") : QStringLiteral("module");
}

std::optional<QString> with_extension_enabled(const QString &printed, const QString &uuid)
{
    std::optional<QStringList> items = string_list(printed);
    // Both cases mean there is no new list to write back.
    if (!items || items->contains(uuid))
        return std::nullopt;
    items->append(uuid);
    QStringList quoted_items;
    for (const QString &item : *items)
        quoted_items << quoted(item);
    return QLatin1Char('[') + quoted_items.join(QLatin1String(", ")) + QLatin1Char(']');
}

} // namespace platform::wayland
