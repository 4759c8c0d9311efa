/*
 * Runs the start-up screen, the shell command of the main menu and the choice of an idle call, and
 * checks the text shown and the files left behind. A script stands in for the command processor
 * and creates a file named started, so the files tell whether the catalogue was saved and whether
 * the shell ran.
 */
#include "catalog/startup.h"
#include "console/editor.h"
#include "extended/idle.h"
#include "platform/process.h"
#include "tests/extended/fixture.h"

#include <csignal>

namespace {

using ExtendedFrame = ExtendedTest;

TEST_F(ExtendedFrame, CtrlBreakDoesNothingFromTheBannerOn) {
    clock_ms = std::int64_t{400000000} * 1000; // a date that is asked about
    then([] { std::raise(SIGINT); });
    EXPECT_THAT(run([] { start_up({}); }, "y {Esc}"),
                HasSubstr("\nMORVALIS/Extended disk indexing program version 5.34 - Oct. 10, 1994\n"
                          "32-bit version for 386, 486 and later machines\n"));
    // Raised again after start_up has returned: under the default action of SIGINT the test
    // process would end here.
    std::raise(SIGINT);
    EXPECT_FALSE(break_flag || stop_flag);
}

TEST_F(ExtendedFrame, AnUnsavedCatalogueIsOfferedForSavingBeforeTheShell) {
    write_script("shell", ": >started");
    setenv("COMSPEC", "./shell", 1);
    add_disk("ONE");
    // Empty keys mean that no question is expected, which the check of asked relies on. Esc gives
    // up the shell as well as the save, whether typed at the question or after a y.
    const struct {
        bool dirty;
        int mode;
        std::string keys;
        bool saves, starts;
    } cases[] = {
        {true, RUN_UNDER_DPMI, "\r\r", true, true},
        {true, RUN_UNDER_DPMI, "xn", false, true},
        {true, RUN_UNDER_DPMI, "{Esc}", false, false},
        {true, RUN_UNDER_DPMI, "y{Esc}", false, false},
        {false, RUN_UNDER_DPMI, "", false, true},
        {true, 0, "", false, true},
    };
    for (const auto& [dirty, mode, keys, saves, starts] : cases) {
        SCOPED_TRACE(keys);
        db_dirty = dirty;
        run_mode = mode;
        esc_flag = true; // left over from an earlier prompt
        const bool asked =
            at_menu('s' + keys)
                .find("Warning: all used memory will be swapped to disk, possibly overflowing\n"
                      "leading to a sudden return to DOS.  Save database first? Y") !=
            std::string::npos;
        EXPECT_EQ(asked, !keys.empty());
        // fs::remove tells whether there was a file to remove, so these two checks also clear the
        // directory for the next case.
        EXPECT_EQ(fs::remove("MORVALIS.DIR"), saves);
        EXPECT_EQ(fs::remove("started"), starts);
    }
}

TEST_F(ExtendedFrame, TheIdleCallDependsOnTheSystem) {
    // The two numbers are compared as a pair: 20, 9 still gives a time slice and 20, 10 a halt,
    // but 19, 10 does not.
    EXPECT_EQ(choose_idle_call(true, 3, 30), idle_call::multitasker_pause);
    EXPECT_EQ(choose_idle_call(false, 4, 1), idle_call::none);
    EXPECT_EQ(choose_idle_call(false, 5, 0), idle_call::time_slice);
    EXPECT_EQ(choose_idle_call(false, 19, 10), idle_call::time_slice);
    EXPECT_EQ(choose_idle_call(false, 20, 9), idle_call::time_slice);
    EXPECT_EQ(choose_idle_call(false, 20, 10), idle_call::halt);
    run_until_idle(dv_pause); // here it has to wait, or the mouse loop would spin
}

} // namespace
