// The one machine of a fuzzer, started at its first input with no message waiting for a key.
#pragma once

#include "console/keyboard.h"
#include "console/messages.h"
#include "tests/support/catalog.h"
#include "tests/support/machine.h"

inline test_machine& fuzz_machine() {
    // The fuzzer's own paths are relative to where it was started.
    static const fs::path started_in = fs::current_path();
    static test_machine only;
    [[maybe_unused]] static const bool started = [] {
        fs::current_path(started_in);
        start_quietly();
        input_redirected = true;
        return true;
    }();
    return only;
}

// The first argument that is not an option; empty where it is not a directory.
inline fs::path corpus_directory(int argc, char** argv) {
    for (int at = 1; at < argc; ++at)
        if (argv[at][0] != '-')
            return fs::is_directory(argv[at]) ? argv[at] : "";
    return "";
}
