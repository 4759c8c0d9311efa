#pragma once

#include "catalog/model/settings.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "tests/support/bytes.h"
#include "tests/support/catalog.h"
#include "tests/support/fixture.h"

#include <utime.h>

inline const fs::path fixtures = fs::path(SOURCE_DIR) / "tests/fixtures";

class CatalogTest : public MachineTest {
protected:
    CatalogTest() { start_quietly(); }

    // Runs a command on a cleared screen, checks that it takes exactly these keys, and returns all
    // that it showed.
    std::string run(const std::function<void()>& command, std::string_view keys = "") {
        clr_screen();
        shown();
        type(keys);
        command();
        EXPECT_FALSE(keys_left()) << keys << '\n' << screen();
        drop_keys();
        return shown();
    }

    // Makes one kind of file operation fail after it has succeeded `successes` times.
    void fail(file_op failing, int error, int successes = 0) {
        fault = [=](file_op op, const std::string&) mutable {
            return op == failing && successes-- == 0 ? error : 0;
        };
    }

    void put(char letter, const fs::path& name, std::string_view bytes = "x") const {
        write_file(drive(letter) / name, bytes);
        const utimbuf times{TEST_TIME, TEST_TIME};
        utime((drive(letter) / name).c_str(), &times);
    }

    void label(char letter, const std::string& name,
               const std::string& stamp = "1994-10-10 09:00:00") const {
        put(letter, ".morvalis-label", name + '\n' + stamp + '\n');
    }
};
