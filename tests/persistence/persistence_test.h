// Shared ground for the store tests: an empty data folder, a fake clock, no
// progression left in memory from the previous case, and a way to make file
// writes fail the way a full disk does.
#pragma once

#include "persistence/json_file.h"
#include "persistence/progression.h"
#include "support/data_folder.h"
#include "support/fakes.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

class PersistenceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_support::reset_data_folder();
        ProgressionSystem::forget_loaded_state();
    }
    void TearDown() override { ProgressionSystem::forget_loaded_state(); }

    static JsonRecord read_json(const QString &name)
    {
        const QByteArray bytes = test_support::read_data_file(name);
        return JsonRecord::parse(bytes.constData(), bytes.constData() + bytes.size());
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
