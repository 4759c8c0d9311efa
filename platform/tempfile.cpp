/*
 * Creates files under names made from the process id. A list of their paths lets exit and signal
 * handlers unlink what is left. Its entries point into path_, so both change together with signals
 * held.
 */
#include "platform/tempfile.h"

#include "platform/deverror.h"

#include <vector>

#include <unistd.h>

namespace {
// Shared with the signal handlers, so changed only while signals are held.
std::vector<const char*> existing;
} // namespace

signals_held::signals_held() {
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &previous_);
}

signals_held::~signals_held() {
    sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

temporary_file::~temporary_file() {
    remove();
}

void temporary_file::remove() {
    if (path_.empty())
        return;
    host_call(file_op::remove, path_, [&] { return unlink(path_.c_str()); });
    release();
}

int temporary_file::create(const std::string& directory, file_op op,
                           const std::function<int(const char* path)>& make) {
    // A signal between making the file and listing it would leave the file behind.
    const signals_held held;
    for (int attempt = 0;; ++attempt) {
        // The directory is joined as it stands and must bring its own separator.
        const std::string name = directory + ".morvalis-" + std::to_string(getpid()) + '-' +
                                 std::to_string(attempt) + ".tmp";
        const int result = host_call(op, name, [&] { return make(name.c_str()); });
        if (result >= 0) {
            path_ = name;
            existing.push_back(path_.c_str());
        }
        if (result >= 0 || errno != EEXIST)
            return result;
    }
}

void temporary_file::release() {
    const signals_held held;
    // Compares pointers, not text, so it must come before path_ changes.
    std::erase(existing, path_.c_str());
    path_.clear();
}

void remove_temporary_files() {
    for (const char* path : existing)
        unlink(path);
}
