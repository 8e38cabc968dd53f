// The other program of the two-program store tests: a progression store of
// its own in a process of its own, on the HOME it is started with. The test
// steps it through its standard input, one command a line, and it answers
// each with one line once the command is done, so the two programs never
// race: the test decides who saves when.
//
//   reward XP COINS   a reward, as a pet earns one
//   save              puts what waits on disk
//   hold              takes the store's lock and keeps it
//   release           lets go of the lock
//   die               ends at once, without letting go of the lock
//
// The answer is "<what> <xp> <coins>": "saved" or "waiting" (changes wait in
// memory for the lock), "held", "busy" or "released", then the progression
// as this program sees it.
#include "persistence/json_file.h"
#include "persistence/progression.h"

#include <QCoreApplication>
#include <QDir>
#include <QLockFile>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

void answer(const char *what, const ProgressionSystem &progression)
{
    std::cout << what << ' ' << progression.xp() << ' ' << progression.coins() << std::endl;
}

const char *save_state(const ProgressionSystem &progression)
{
    return progression.has_unsaved_changes() ? "waiting" : "saved";
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    ProgressionSystem progression;
    QLockFile lock(QDir(json_file::app_data_dir()).filePath("progression.json.lock"));
    answer("ready", progression);

    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (command == "reward") {
            long long xp = 0;
            long long coins = 0;
            words >> xp >> coins;
            progression.add_reward(xp, coins);
            answer(save_state(progression), progression);
        } else if (command == "save") {
            progression.save_progression();
            answer(save_state(progression), progression);
        } else if (command == "hold") {
            answer(lock.tryLock(0) ? "held" : "busy", progression);
        } else if (command == "release") {
            lock.unlock();
            answer("released", progression);
        } else if (command == "die") {
            _exit(0); // no destructor runs: the lock file stays, naming this process
        } else {
            std::cout << "unknown command: " << line << std::endl;
        }
    }
    return 0;
}
