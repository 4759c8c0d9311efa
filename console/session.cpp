/*
 * Prepares the console at start-up and puts it back at the end. open_console saves the Ctrl-Break
 * setting and registers its return with atexit, while the screen goes back only through
 * restore_console. cbreak_handler just raises two flags and leaves the stopping to the code that
 * reads them.
 */
#include "console/session.h"

#include "console/critical.h"
#include "console/display.h"
#include "console/edition.h"
#include "console/keyboard.h"
#include "console/messages.h"
#include "platform/clock.h"
#include "platform/conout.h"
#include "platform/process.h"
#include "platform/terminal.h"

#include <cstdlib>
#include <utility>

namespace {

bool saved_break = false;

bool is_console(int handle) {
    return dos_device_info(handle).value_or(0) & DEVICE_IS_CHARACTER;
}

} // namespace

std::vector<std::string_view> arguments_of(int argc, char** argv) {
    return {argv + (argc > 0 ? 1 : 0), argv + argc};
}

void open_console() {
    prepare_console();
    input_redirected = !is_console(STANDARD_INPUT);
    crit_action = DOS_MAJOR_VERSION > 2 ? CRIT_FAIL : CRIT_IGNORE;
    break_state(BREAK_SAVE_AND_OFF);
    // Registered after the setting is saved: saved_break starts out false, so restoring it any
    // earlier would switch checking off.
    std::atexit(break_restore);

    set_display(DETECT_DISPLAY);
    if (!input_redirected && !is_console(STANDARD_OUTPUT) && scr_type != SCR_DOS)
        terminal_print(
            STANDARD_ERROR,
            "Output is not a terminal: nothing will be shown unless MRVDISP=DOS is set\n");
    clr_screen();
}

void restore_console() {
    set_rawmode(MODE_AS_FOUND);
    // The start-up display values hold only for the two calls that follow; the last clearing uses
    // the program's own again.
    const word method = std::exchange(scr_type, startup_type);
    const word segment = std::exchange(video_seg, startup_seg);
    bios_size_call(exit_ax, exit_bx);
    apply_colors(true);
    scr_type = method;
    video_seg = segment;
    clr_screen();
    terminal_print(STANDARD_ERROR, "\n");
}

void pause_for_reading() {
    show_progress();
    // One change could come at once, so two are awaited: begun at 12.9 seconds, the pause ends at
    // about 14.
    int seconds = dos_now().second;
    for (int changes = 0; changes < 2;) {
        dos_sleep(20);
        const int now = dos_now().second;
        changes += std::exchange(seconds, now) != now;
    }
}

void break_state(break_mode mode) {
    if (mode == BREAK_SAVE_AND_OFF)
        saved_break = dos_break_checking();
    dos_set_break_checking(mode == BREAK_AS_FOUND && saved_break);
}

void break_restore() {
    break_state(BREAK_AS_FOUND);
}

int cbreak_handler() {
    break_flag = true;
    stop_flag = true;
    return 1;
}
