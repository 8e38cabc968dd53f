// Shared ground for the store tests: an empty data folder, a fake clock, no
// progression or waiting change left in memory from the previous case, a way
// to make file writes fail the way a full disk does, and a way to make file
// permissions bind a test that runs as root.
#pragma once

#include "persistence/change_queue.h"
#include "persistence/json_file.h"
#include "persistence/preferences.h"
#include "persistence/progression.h"
#include "support/data_folder.h"
#include "support/fakes.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

class PersistenceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_support::reset_data_folder();
        ProgressionSystem::forget_loaded_state();
        preferences::forget_waiting_changes();
    }
    void TearDown() override
    {
        ProgressionSystem::forget_loaded_state();
        preferences::forget_waiting_changes();
    }

    static JsonRecord read_json(const QString &name)
    {
        const QByteArray bytes = test_support::read_data_file(name);
        return JsonRecord::parse(bytes.constData(), bytes.constData() + bytes.size());
    }

    // Lets the event loop run until what was queued to be saved soon (the
    // pets' steps and minute rewards) is on disk.
    static void wait_for_the_soon_saves()
    {
        QEventLoop loop;
        QTimer::singleShot(ChangeQueue::SOON + std::chrono::milliseconds(50), &loop, &QEventLoop::quit);
        loop.exec();
    }

    fakes::FakeClock clock;
};

// While it lives, no file of this process may grow past `bytes`: a write
// beyond that fails part-way, like a disk that fills up mid-save. Works for
// root too, unlike a read-only folder.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : previous_handler_(signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &previous_limit_);
        rlimit limit = previous_limit_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous_limit_);
        signal(SIGXFSZ, previous_handler_);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit previous_limit_{};
    void (*previous_handler_)(int);
};

// While it lives, file permissions bind this process even when it runs as
// root: the capabilities that let root read and search anything are taken
// out of its effective set, and put back at the end.
class WithoutPermissionOverride {
public:
    WithoutPermissionOverride()
    {
        syscall(SYS_capget, &header_, saved_);
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        syscall(SYS_capset, &header_, reduced);
    }
    ~WithoutPermissionOverride() { syscall(SYS_capset, &header_, saved_); }
    WithoutPermissionOverride(const WithoutPermissionOverride &) = delete;
    WithoutPermissionOverride &operator=(const WithoutPermissionOverride &) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
};
