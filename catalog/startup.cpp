/*
 * Brings the program up, runs the main menu without end, and holds the ways out of it: back to DOS
 * for good, or into a shell for a while. start_up opens the console before anything that prints or
 * asks, and settles the file names before set_limits runs. quit_prog and dos_shell both give the
 * console back first, and dos_shell sets up display, raw mode and break state again afterwards.
 * Two flags limit a notice and a prompt change to once per run.
 */
#include "catalog/startup.h"

#include "catalog/menus.h"
#include "catalog/model/edition.h"
#include "catalog/model/settings.h"
#include "catalog/model/tables.h"
#include "catalog/model/today.h"
#include "catalog/model/version.h"
#include "catalog/readers/crc32.h"
#include "catalog/storage/filenames.h"
#include "catalog/storage/sizelimits.h"
#include "console/callbacks.h"
#include "console/display.h"
#include "console/editor.h"
#include "console/keyboard.h"
#include "console/macros.h"
#include "console/messages.h"
#include "console/picker.h"
#include "console/session.h"
#include "console/workbuf.h"
#include "platform/conout.h"
#include "platform/process.h"
#include "platform/terminal.h"

namespace {

bool nodb_notice = true;
bool prompt_pending = true;

void check_date() {
    const calendar_time now = dos_now();
    // Counted from 1900, so 1994 is 94 and 2024 is 124. A clock set before 1994 brings up the
    // question.
    today_year = now.year - 1900;
    today_month = now.month;
    today_day = now.day;
    if (today_year >= 94)
        return;
    put_prompt("You have not initialized the date properly.  This will mess up the\n"
               "date indexed field if you add a new disk to the database, as well\n"
               "as giving an incorrect creation date for any volume labels written.\n\n\n"
               "Do you want to continue? ");
    beep();
    if (!yes_no(DEFAULT_NO)) {
        restore_console();
        dos_exit(0);
    }
}

// The first argument names the configuration file and the second the database. A leading * keeps
// the default name, as do = and - in first place. In second place = and - derive the database name
// from cnf_name, which therefore has to be settled first. db_name_given lets load_database skip
// its question once.
void choose_file_names(std::span<const std::string_view> arguments) {
    const std::string directory = set_default_names();

    const auto is_link = [](std::string_view argument) {
        return argument == "=" || argument == "-";
    };
    if (!arguments.empty() && !arguments[0].starts_with('*') && !is_link(arguments[0]))
        set_file_name(cnf_name, arguments[0], cnf_name, directory);
    if (arguments.size() > 1) {
        const std::string_view argument = arguments[1];
        db_name_given = argument.starts_with('*') ||
                        (is_link(argument) ? name_db_after_cnf()
                                           : set_file_name(db_name, argument, db_name, directory));
    }
    if (arguments.size() > 2) {
        prompt_strings(
            {"Extra command line parameter(s) starting with ", arguments[2], " ignored"});
        pause_for_reading(); // the screen is about to be cleared
    }
}

} // namespace

void start_up(std::span<const std::string_view> arguments) {
    open_console();
    if (!work_buf.allocate(WORK_BUF_SIZE)) {
        hit_any_key("Not enough memory to run program");
        dos_exit(1);
    }
    show_banner();
    pause_for_reading();
    check_date();
    dos_set_break_handler(cbreak_handler);

    file_picker = selwin;
    choose_file_names(arguments);
    kbd_macros(MACROS_INIT);
    crc32_init();
    if (set_limits(LIMITS_START_UP) != 0)
        menu_run(limits_menu, false);
}

void run_main_menu() {
    for (;;)
        menu_run(main_menu, true);
}

void show_banner() {
    prompt_strings({"\n", edition.name, " disk indexing program version ", PROGRAM_VERSION, " - ",
                    PROGRAM_DATE, "\n", edition.description, "\n"});
}

void menu_idle() {
    // ndisks is tested first, so the notice is not used up while disks are loaded.
    if (ndisks == 0 && std::exchange(nodb_notice, false))
        hit_any_key("No database loaded", MSG_NOTICE);
    if (const std::uint32_t left = free_memory(); left < LOW_MEMORY)
        hit_any_key(work_format("Warning, only %u bytes of memory left", left),
                    MSG_BOTTOM | MSG_NOTICE);
    break_flag = false;
}

// Unsaved changes count only while there are disks. They force the question even on a quick exit
// and turn its default to no; a quick exit with nothing at risk asks nothing.
void quit_prog(bool quick) {
    const bool at_risk = db_dirty && ndisks != 0;
    if (at_risk)
        hit_any_key("Warning: in-memory data has not been saved to disk\n", MSG_NO_WAIT);
    if (at_risk || !quick) {
        hit_any_key("\nReturn to DOS? ", MSG_NOTICE);
        if (!yes_no(at_risk ? DEFAULT_NO : DEFAULT_YES))
            return;
    }
    restore_console();
    dos_exit(0);
}

void dos_shell() {
    if (!ready_for_shell())
        return;
    const char* chosen = dos_getenv("COMSPEC") ? dos_getenv("COMSPEC") : dos_getenv("SHELL");
    const std::string shell = chosen ? chosen : "/bin/sh";
    restore_console();
    // PROMPT stays changed in this program's own environment, so a second pass would put the hint
    // in twice. $_ starts a new line, and $n$g, drive and >, is used when PROMPT is not set.
    if (opt_shell_prompt && std::exchange(prompt_pending, false)) {
        const char* prompt = dos_getenv("PROMPT");
        dos_setenv("PROMPT",
                   std::string("type EXIT to return to Morvalis$_") + (prompt ? prompt : "$n$g"));
    }
    terminal_print(STANDARD_OUTPUT,
                   "\nLoading secondary command processor, type EXIT to return to MORVALIS\n");
    const bool started = dos_run_interactive(shell);
    // The display is set up again before the messages below are shown on it.
    set_display(scr_type);
    if (!started) {
        hit_any_key("Error executing program or unable to load ", MSG_BOTTOM | MSG_NOTICE);
        hit_any_key(shell, MSG_HERE | MSG_QUIET);
    }
    set_rawmode(MODE_RAW);
    break_state(BREAK_OFF);
}
