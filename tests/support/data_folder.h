// Helpers for tests that read and write the files in the data folder.
#pragma once

#include <QByteArray>
#include <QString>

namespace test_support {

QString data_folder();    // $HOME/.pippaloo
void reset_data_folder(); // removes every file in it, keeps the folder
QByteArray read_data_file(const QString &name);
void write_data_file(const QString &name, const QByteArray &content);

} // namespace test_support
