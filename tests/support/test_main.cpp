// Every test program runs headless, with a temporary HOME of its own, so no
// test reads or writes the user's files or needs a display.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// Under AddressSanitizer: Qt's offscreen platform keeps a few screen objects
// until exit, which the leak checker would report on every test program.
extern "C" const char *__asan_default_options()
{
    return "detect_leaks=0";
}
