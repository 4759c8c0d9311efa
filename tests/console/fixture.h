#pragma once

#include "console/display.h"
#include "console/workbuf.h"
#include "tests/support/fixture.h"

// What the stand-ins for the program's callbacks have seen, and what do_action does.
inline std::string list_output;
inline int configurations_saved = 0;
inline int idle_calls = 0;
inline std::function<int(word, const word*)> on_action;

class ConsoleTest : public MachineTest {
protected:
    explicit ConsoleTest(int method = SCR_VGA) {
        EXPECT_TRUE(work_buf.allocate(WORK_BUF_SIZE));
        set_display(method);
        clr_screen();
    }

    static screen_position position() {
        get_curpos();
        return {cur_row, cur_col};
    }
};

// For what has to look the same whichever way the screen is written.
class BothMethods : public ConsoleTest, public testing::WithParamInterface<int> {
protected:
    BothMethods() : ConsoleTest(GetParam()) {}
};

inline std::string method_name(const testing::TestParamInfo<int>& test) {
    return test.param == SCR_DOS ? "Dos" : "Direct";
}
