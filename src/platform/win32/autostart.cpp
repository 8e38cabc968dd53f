// Windows starts, at each login, the commands of the user's own Run key:
// HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run.
#include "platform/autostart_formats.h"
#include "platform/autostart_platform.h"

#include <QCoreApplication>
#include <QDir>
#include <string>

#include <windows.h>

namespace platform {
namespace {

const wchar_t RUN_KEY[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t VALUE_NAME[] = L"Pippaloo";

// Builds the error text from the system's message for the status, or from the bare number when
// Windows has none. Inserts are ignored because no arguments are passed to fill them.
QString describe(const char *what, LSTATUS status)
{
    wchar_t *message = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, DWORD(status), 0, reinterpret_cast<wchar_t *>(&message), 0, nullptr);
    // System messages end in a line break, which trimming removes before the text joins the
    // sentence.
    const QString reason = length > 0 ? QString::fromWCharArray(message, int(length)).trimmed()
                                      : QStringLiteral("error %1").arg(status);
    // The buffer was allocated by FormatMessageW and is freed here, after its text has been
    // copied; when the call failed the pointer is still null, which LocalFree accepts.
    LocalFree(message);
    return QStringLiteral("cannot %1 the Run key: %2").arg(QLatin1String(what), reason);
}

// Closes the key however the function that opened it returns.
class OpenKey {
public:
    // With create set, a missing key is made; without it, a missing key shows up as
    // ERROR_FILE_NOT_FOUND in status(). Callers must check the status before using key().
    OpenKey(REGSAM access, bool create)
    {
        status_ = create
                      ? RegCreateKeyExW(HKEY_CURRENT_USER, RUN_KEY, 0, nullptr, 0, access, nullptr, &key_, nullptr)
                      : RegOpenKeyExW(HKEY_CURRENT_USER, RUN_KEY, 0, access, &key_);
    }
    ~OpenKey()
    {
        if (status_ == ERROR_SUCCESS)
            RegCloseKey(key_);
    }
    // A copy would close the same handle a second time.
    OpenKey(const OpenKey &) = delete;
    OpenKey &operator=(const OpenKey &) = delete;

    LSTATUS status() const { return status_; }
    HKEY key() const { return key_; }

private:
    HKEY key_ = nullptr;
    LSTATUS status_ = ERROR_SUCCESS;
};

// Keeps the autostart entry as one named value under the Run key. Each method opens the key afresh
// with just the access it needs; enable and disable return an empty string on success and an error
// text otherwise.
class RunKeyAutostart final : public Autostart {
public:
    explicit RunKeyAutostart(const QString &program) : program_(program) {}

    QString enable() override
    {
        const OpenKey run(KEY_SET_VALUE, true);
        if (run.status() != ERROR_SUCCESS)
            return describe("open", run.status());
        const std::wstring command = autostart_format::run_command(program_).toStdWString();
        // The size is in bytes and counts the terminator: a command of 10 characters is stored as
        // (10 + 1) * 2 = 22 bytes.
        const LSTATUS status =
            RegSetValueExW(run.key(), VALUE_NAME, 0, REG_SZ, reinterpret_cast<const BYTE *>(command.c_str()),
                           DWORD((command.size() + 1) * sizeof(wchar_t)));
        return status == ERROR_SUCCESS ? QString() : describe("write", status);
    }

    QString disable() override
    {
        const OpenKey run(KEY_SET_VALUE, false);
        // No key means no entry to remove, so this counts as success, as does a missing value
        // below.
        if (run.status() == ERROR_FILE_NOT_FOUND)
            return {};
        if (run.status() != ERROR_SUCCESS)
            return describe("open", run.status());
        const LSTATUS status = RegDeleteValueW(run.key(), VALUE_NAME);
        return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND ? QString() : describe("change", status);
    }

    QString registered_program() const override
    {
        const OpenKey run(KEY_QUERY_VALUE, false);
        if (run.status() != ERROR_SUCCESS)
            return {};
        DWORD type = 0;
        DWORD size = 0;
        // The first query passes no buffer and fetches just the type and the size in bytes; values
        // that are not text are treated as no registration.
        if (RegQueryValueExW(run.key(), VALUE_NAME, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
            (type != REG_SZ && type != REG_EXPAND_SZ))
            return {};
        // The stored text need not end in a terminator; one more is kept free.
        std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
        // A value of 22 bytes gives 22 / 2 + 1 = 12 characters, so the second query is offered 24
        // bytes.
        size = DWORD(text.size() * sizeof(wchar_t));
        if (RegQueryValueExW(run.key(), VALUE_NAME, nullptr, nullptr, reinterpret_cast<BYTE *>(&text[0]), &size) !=
            ERROR_SUCCESS)
            return {};
        // Cuts at the first terminator, dropping both a stored one and the spare.
        text.resize(text.find(L'\0'));
        return autostart_format::run_command_program(QString::fromStdWString(text));
    }

private:
    const QString program_;
};

} // namespace

Autostart &system_autostart()
{
    // Built at the first call, which must come after the QCoreApplication exists, since the
    // program's path is read from it once and kept.
    static RunKeyAutostart registration(QDir::toNativeSeparators(QCoreApplication::applicationFilePath()));
    return registration;
}

} // namespace platform
