// POSIX: the kind of file is checked before it is opened and again on the
// open descriptor, so a FIFO swapped in between cannot block the read.
#include "platform/file_read.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

FileRead outcome(FileRead::Outcome what, QString error = {})
{
    FileRead result;
    result.outcome = what;
    result.error = std::move(error);
    return result;
}

FileRead unreadable()
{
    return outcome(FileRead::Outcome::Unreadable, QString::fromLocal8Bit(std::strerror(errno)));
}

// Closes the descriptor on every way out of the read.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

FileRead read_regular_file(const QString &path, qint64 max_bytes)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0)
        return errno == ENOENT ? outcome(FileRead::Outcome::Missing) : unreadable();
    if (::stat(native.constData(), &info) != 0) {
        // A link that leads nowhere, or round in a loop.
        if (errno == ENOENT || errno == ELOOP || errno == ENOTDIR)
            return outcome(FileRead::Outcome::NotRegular);
        return unreadable();
    }
    if (!S_ISREG(info.st_mode))
        return outcome(FileRead::Outcome::NotRegular);
    if (info.st_size > max_bytes)
        return outcome(FileRead::Outcome::TooLarge);

    const Descriptor file(::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0)
        return errno == ENOENT ? outcome(FileRead::Outcome::Missing) : unreadable();
    if (::fstat(file.get(), &info) != 0)
        return unreadable();
    if (!S_ISREG(info.st_mode))
        return outcome(FileRead::Outcome::NotRegular);

    // Room for the size seen plus one byte, which tells a file that grew
    // meanwhile; it is given more room up to one byte past the limit.
    FileRead result;
    result.bytes.resize(int(info.st_size) + 1);
    qint64 filled = 0;
    for (;;) {
        if (filled == result.bytes.size()) {
            if (filled > max_bytes)
                break;
            result.bytes.resize(int(std::min(max_bytes + 1, filled * 2)));
        }
        const ssize_t got = ::read(file.get(), result.bytes.data() + filled, size_t(result.bytes.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return unreadable();
        if (got == 0)
            break;
        filled += got;
    }
    if (filled > max_bytes)
        return outcome(FileRead::Outcome::TooLarge);
    result.bytes.truncate(int(filled));
    result.outcome = FileRead::Outcome::Read;
    return result;
}

} // namespace platform
