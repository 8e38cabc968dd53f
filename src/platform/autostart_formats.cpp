/*
 * Writes a program path into three kinds of registration text and reads it back out: a desktop
 * entry, a property list and a Run command. Each writer is paired with a reader that undoes its
 * quoting or escaping. The desktop entry has two layers: desktop_exec() quotes the path for Exec
 * and then escapes the result as an entry string, and desktop_entry_program() takes the layers off
 * in the opposite order. A reader returns an empty string when it finds no program.
 */
#include "autostart_formats.h"

#include <QStringList>
#include <QXmlStreamReader>

namespace platform::autostart_format {
namespace {

constexpr QChar QUOTE = '"';
constexpr QChar BACKSLASH = '\\';
constexpr QChar PERCENT = '%';

// A string value of a desktop entry writes backslashes and control
// characters as escapes; these are undone before the Exec quoting is read.
QString escape_entry_string(const QString &value)
{
    QString escaped;
    for (const QChar character : value) {
        switch (character.unicode()) {
        // Doubles the backslashes that desktop_exec() added as well, which is what lets them
        // survive the first round of unescaping.
        case '\\':
            escaped += QStringLiteral("\\\\");
            break;
        case '\n':
            escaped += QStringLiteral("\\n");
            break;
        case '\t':
            escaped += QStringLiteral("\\t");
            break;
        case '\r':
            escaped += QStringLiteral("\\r");
            break;
        default:
            escaped += character;
        }
    }
    return escaped;
}

QString unescape_entry_string(const QString &value)
{
    QString plain;
    for (int i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (value[i] != BACKSLASH || i + 1 == value.size()) {
            plain += value[i];
            continue;
        }
        // Both characters are consumed together, so two backslashes followed by n give a backslash
        // and an n, not a line break.
        const QChar next = value[++i];
        switch (next.unicode()) {
        case 's':
            plain += ' ';
            break;
        case 'n':
            plain += '\n';
            break;
        case 't':
            plain += '\t';
            break;
        case 'r':
            plain += '\r';
            break;
        case '\\':
            plain += BACKSLASH;
            break;
        default: // not an escape of the string rules: the Exec quoting reads it
            plain += BACKSLASH;
            plain += next;
        }
    }
    return plain;
}

// The first argument of an Exec value whose string escapes are undone.
QString first_exec_argument(const QString &exec)
{
    const QString line = exec.trimmed();
    QString argument;
    if (line.startsWith(QUOTE)) {
        int i = 1;
        // A backslash makes the next character literal, so an escaped quote does not end the
        // argument.
        for (; i < line.size() && line[i] != QUOTE; ++i) {
            if (line[i] == BACKSLASH && i + 1 < line.size())
                ++i;
            argument += line[i];
        }
        if (i == line.size())
            return {}; // an unclosed quote: not a command anyone can run
    } else {
        // Without quotes the argument ends at the first space or tab, and backslashes stay in it.
        for (int i = 0; i < line.size() && line[i] != ' ' && line[i] != '\t'; ++i)
            argument += line[i];
    }
    // Undoes the doubling of percent signs in desktop_exec(); pairs are taken from the left, so
    // four signs become two.
    return argument.replace(QStringLiteral("%%"), QStringLiteral("%"));
}

} // namespace

QString desktop_exec(const QString &program)
{
    QString quoted = QUOTE;
    for (const QChar character : program) {
        // These four keep a special meaning inside double quotes, so each gets a backslash before
        // it.
        if (character == QUOTE || character == '`' || character == '$' || character == BACKSLASH)
            quoted += BACKSLASH;
        else if (character == PERCENT)
            quoted += PERCENT; // a lone percent sign would start a field code
        quoted += character;
    }
    quoted += QUOTE;
    // The order matters: a$b is first quoted as "a\$b" and only then escaped to "a\\$b". Escaping
    // first would leave the backslashes of the quoting single, and a reader would undo them one
    // layer too early.
    return escape_entry_string(quoted);
}

QString desktop_entry(const QString &program)
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Pippaloo\n"
                          "Comment=Small pixel-art animals that live on your desktop\n"
                          "Exec=%1\n"
                          "Icon=pippaloo\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(desktop_exec(program));
}

QString desktop_entry_program(const QString &text)
{
    bool in_main_group = false;
    for (const QString &raw_line : text.split(QLatin1Char('\n'))) {
        const QString line = raw_line.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Every group header sets this anew, so an Exec line under another group, such as one
            // for an extra action, is passed over.
            in_main_group = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const int equals = line.indexOf(QLatin1Char('='));
        // The key must match in full, so TryExec is not taken for Exec. Only the first equals sign
        // divides the line; later ones belong to the value.
        if (in_main_group && equals > 0 && line.left(equals).trimmed() == QLatin1String("Exec"))
            return first_exec_argument(unescape_entry_string(line.mid(equals + 1)));
    }
    return {};
}

QString launch_agent(const QString &program)
{
    // Both values go in through a single arg() call, so a %1 or %2 within the program path is not
    // taken for a placeholder. The path is escaped because an ampersand or angle bracket in it
    // would break the XML.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                          "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                          "<plist version=\"1.0\">\n"
                          "<dict>\n"
                          "\t<key>Label</key>\n"
                          "\t<string>%1</string>\n"
                          "\t<key>ProgramArguments</key>\n"
                          "\t<array>\n"
                          "\t\t<string>%2</string>\n"
                          "\t</array>\n"
                          "\t<key>RunAtLoad</key>\n"
                          "\t<true/>\n"
                          // Only in a graphical login: a pet has nowhere to live in an ssh session.
                          "\t<key>LimitLoadToSessionType</key>\n"
                          "\t<string>Aqua</string>\n"
                          "\t<key>ProcessType</key>\n"
                          "\t<string>Interactive</string>\n"
                          "</dict>\n"
                          "</plist>\n")
        .arg(LAUNCH_AGENT_LABEL, program.toHtmlEscaped());
}

QString launch_agent_program(const QString &text)
{
    QXmlStreamReader xml(text);
    bool in_arguments = false;
    // Malformed XML also ends the loop, since the reader is at its end once it has met an error.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Each key sets the flag anew, so the string that follows Label is skipped and the first
        // one after ProgramArguments is returned.
        if (xml.name() == QLatin1String("key"))
            in_arguments = xml.readElementText() == QLatin1String("ProgramArguments");
        else if (in_arguments && xml.name() == QLatin1String("string"))
            return xml.readElementText();
    }
    return {};
}

QString run_command(const QString &program)
{
    // Windows file names cannot hold a double quote, so quoting is enough.
    return QUOTE + program + QUOTE;
}

QString run_command_program(const QString &command)
{
    const QString line = command.trimmed();
    if (line.startsWith(QUOTE)) {
        // The text between the quotes is the program, and arguments after them are dropped. In
        // "C:\a.exe" the closing quote is at 9, so the 8 characters from 1 are taken. With no
        // closing quote there is no program.
        const int closing = line.indexOf(QUOTE, 1);
        return closing < 0 ? QString() : line.mid(1, closing - 1);
    }
    return line.section(QLatin1Char(' '), 0, 0);
}

} // namespace platform::autostart_format
