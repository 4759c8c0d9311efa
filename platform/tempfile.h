// Files that must not outlive the program. For the platform layer only.
#pragma once

#include "platform/host.h"

#include <csignal>
#include <functional>

// Signals wait while this lives, so that steps which belong together are all taken.
class signals_held {
public:
    signals_held();
    signals_held(const signals_held&) = delete;
    ~signals_held();

private:
    sigset_t previous_;
};

// A hidden file, removed with this object or by whatever ends the program first.
class temporary_file {
public:
    temporary_file() = default;
    temporary_file(const temporary_file&) = delete;
    temporary_file& operator=(const temporary_file&) = delete;
    ~temporary_file();

    // Offers `make` names in a host directory until it no longer fails with EEXIST. Returns its
    // result, which is negative on failure.
    int create(const std::string& directory, file_op op,
               const std::function<int(const char* path)>& make);
    const std::string& path() const { return path_; }
    // The file has been renamed, or is to stay after all.
    void release();
    // Before this object goes.
    void remove();

private:
    std::string path_;
};

// Safe inside a signal handler.
void remove_temporary_files();
