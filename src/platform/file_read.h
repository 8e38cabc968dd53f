// Reads a small stored file without trusting what stands at its path: only a
// regular file is read (a symbolic link only when it leads to one), never
// more than a given size, and nothing that could block, such as a FIFO or a
// device, is ever opened for reading.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

struct FileRead {
    enum class Outcome {
        Missing,    // nothing at the path
        Read,       // bytes holds the whole file
        NotRegular, // a FIFO, device, folder, socket, or a link to none of those or to nothing
        TooLarge,   // more than the bytes allowed
        Unreadable, // a regular file the system would not let us read; error says why
    };
    Outcome outcome = Outcome::Missing;
    QByteArray bytes;
    QString error;
};

FileRead read_regular_file(const QString &path, qint64 max_bytes);

} // namespace platform
