// The machine for the tests of files and of saves, which keeps the device error last raised, and
// the users and the group that those tests give files to.
#pragma once

#include "platform/deverror.h"
#include "tests/support/fixture.h"

#include <utility>

#include <sys/stat.h>

constexpr int NO_DEVICE_ERROR = -1;
inline int last_device_error = NO_DEVICE_ERROR;

class Files : public MachineTest {
protected:
    Files() {
        dos_set_critical_handler([](int code) { return last_device_error = code; });
    }
    static int take_error() { return std::exchange(last_device_error, NO_DEVICE_ERROR); }
    // "open", a folder that every user may write in, below a scratch directory they may pass.
    void open_folder() {
        fs::permissions(scratch.path,
                        fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        fs::create_directory("open");
        ASSERT_EQ(chmod("open", 0777), 0);
    }
};

constexpr uid_t OTHER_USER = 4101;
constexpr uid_t ORDINARY_USER = 4102;
constexpr gid_t SHARED_GROUP = 4103;
