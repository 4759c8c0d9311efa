/*
 * Carries a utility from its banner to its exit status. start_utility must run first, because the
 * failure paths read their texts and flags through the utility pointer it sets. Failures go
 * through report_failure and then quit_unfinished or cancel_run, and each way out empties
 * output_files before it restores the console. Messages are repeated on standard error when input
 * is redirected.
 */
#include "utilities/frame.h"

#include "catalog/model/edition.h"
#include "catalog/model/settings.h"
#include "catalog/model/version.h"
#include "catalog/storage/filenames.h"
#include "catalog/storage/sizelimits.h"
#include "console/editor.h"
#include "console/macros.h"
#include "console/text.h"
#include "console/workbuf.h"
#include "platform/codepage.h"
#include "platform/conout.h"
#include "platform/process.h"
#include "platform/terminal.h"

namespace {

// As whole lines, and with no byte of a disk's name able to steer the terminal.
std::string for_terminal(std::string_view text) {
    // Leading newlines are dropped and a missing last one is added: "\nBad version" becomes "Bad
    // version\n".
    std::string lines;
    for (const char character : text) {
        if (character != '\n')
            append_glyph(lines, character);
        else if (!lines.empty())
            lines += '\n';
    }
    return lines.ends_with('\n') ? lines : lines + '\n';
}

void tell_script(std::string_view text) {
    if (input_redirected)
        terminal_print(STANDARD_ERROR, for_terminal(text));
}

void report_failure(std::string_view message) {
    // Before the message, which may wait for a key, so no unfinished output is left lying during
    // the wait.
    output_files.clear();
    report(message, utility->failure_flags);
}

} // namespace

void start_utility(const utility_texts& texts) {
    // Has to precede the allocation below, whose failure makes give_up read
    // utility->failure_flags.
    utility = &texts;
    // Whatever ends the program, they have to go while the layers below them are still there.
    std::atexit([] { output_files.clear(); });
    open_console();
    if (!work_buf.allocate(WORK_BUF_SIZE))
        give_up(texts.no_work_buffer);
    prompt_strings({texts.title, " version ", PROGRAM_VERSION, " - ", PROGRAM_DATE, "\n\n",
                    edition.description, "\n\n"});
    start_directory = set_default_names();
}

void take_file_name(path_name& name, argument_list arguments, std::size_t position) {
    // Here name keeps the default it came with, which also serves as the default for completing an
    // argument.
    if (position >= arguments.size() || arguments[position].starts_with('*'))
        return;
    // Going on with the default would read or write a file that the user did not name.
    if (!set_file_name(name, arguments[position], name, start_directory)) {
        tell_script("File name too long: " + std::string(arguments[position]));
        quit_unfinished();
    }
}

void report_extra_arguments(argument_list arguments, std::size_t expected) {
    if (arguments.size() <= expected)
        return;
    const std::string text = "Extra command line parameter(s) starting with " +
                             std::string(arguments[expected]) + "ignored";
    prompt_strings({text});
    tell_script(text);
}

void read_settings() {
    if (!input_redirected)
        pause_for_reading();
    kbd_macros(MACROS_INIT);
    set_limits(LIMITS_UTILITY);
}

void edit_name(path_name& name) {
    edit_field(path_name::capacity, path_name::capacity, AT_CURSOR, 0, name.data(),
               EDIT_MACROS | EDIT_UPPER | EDIT_BEEP);
    // Trailing blanks go, so a name of blanks alone counts as empty.
    rtrim(name.data());
}

void report(std::string_view text, unsigned flags) {
    hit_any_key(text, flags);
    tell_script(text);
}

void write_in_place(std::string_view text) {
    put_prompt(text);
    tell_script(text);
}

void close_down(std::string_view last_words) {
    // This holds for a successful run too: an output must be committed before the call.
    output_files.clear();
    restore_console();
    terminal_print(STANDARD_OUTPUT, std::string(last_words) + "** Done **\n");
}

void quit_unfinished() {
    // Already empty after report_failure, but take_file_name comes here directly.
    output_files.clear();
    restore_console();
    dos_exit(1);
}

void cancel_run() {
    close_down();
    dos_exit(1);
}

void give_up(std::string_view message) {
    report_failure(message);
    quit_unfinished();
}

void give_up_on_files(std::string_view message) {
    report_failure(message);
    // Only failures of the files heed this flag; give_up never prints "** Done **".
    if (utility->done_after_failure)
        cancel_run();
    quit_unfinished();
}
