/*
 * Runs one print job on the chosen output: start_job opens it and sends the init string, the line
 * routines fill it, and end_job sends the closing string and closes it. A flag shared by these
 * routines remembers that the user has stopped, and callers learn of it by asking job_goes_on
 * between pieces of work.
 */
#include "catalog/reports/printjob.h"

#include "catalog/reports/listline.h"
#include "catalog/reports/output.h"
#include "console/keyboard.h"
#include "console/messages.h"

namespace {

bool stopped = false;

bool on_screen() {
    return out_choice == OUT_SCREEN;
}

} // namespace

bool start_job(std::string_view init) {
    if (!start_output())
        return false;
    stopped = false;
    if (out_choice == OUT_PRINTER)
        ready_printer();
    if (on_screen())
        clr_screen();
    else
        prn_string(init, false);
    return true;
}

// Once stopped, a job stays stopped until the next start_job, and the question is not repeated.
// Clearing break_flag after a No lets the job continue.
bool job_goes_on() {
    if (stopped || out_stream.failed())
        return false;
    poll_keys();
    if (break_flag) {
        hit_any_key("Abort printing (Y/N)? ", MSG_BOTTOM | MSG_NOTICE);
        stopped = yes_no(NO_DEFAULT);
        break_flag = false;
    }
    return !stopped;
}

// The closing string is sent to paper even after a stop, and before the stream is closed. On the
// screen a stopped job ends without another wait.
void end_job(std::string_view deinit) {
    if (!on_screen())
        prn_string(deinit, false);
    else if (!stopped)
        wait_menu_key();
    close_output();
}

void prn_string(std::string_view bytes, bool draw) {
    if (draw && ps_out)
        ps_draw(bytes);
    else
        for (const char byte : bytes)
            put_char(byte, output_destination());
}

void keep_together(int lines) {
    if (!on_screen() || stopped)
        return;
    get_curpos();
    // On 25 rows with the cursor in row 20, four more lines pass and five bring the prompt. Row 0
    // is exempt, or a block taller than the screen would prompt on an empty one.
    if (cur_row > 0 && cur_row + lines >= scr_rows) {
        const int key = more_prompt();
        stopped = key == KEY_ESC || key == ctrl('C');
    }
}

void start_line() {
    keep_together(1);
    move_or_blank(left_margin, output_destination());
}

// A line as wide as the screen has ended itself.
void end_line() {
    if (on_screen())
        fresh_line();
    else
        newline(TO_LIST);
}

void print_job_line(std::string_view text) {
    start_line();
    put_text(text, output_destination());
    if (text.empty())
        newline(output_destination());
    else
        end_line();
}

void skip_line() {
    get_curpos();
    // In the bottom row a newline would scroll the screen, so the empty line is dropped there.
    if (!on_screen() || cur_row < scr_rows - 1)
        newline(output_destination());
}

std::string space_line(const volrec& disk, std::string_view gap) {
    // K stands for 1000 here, not 1024.
    return disarmed(disk.name) + "  " + std::to_string(disk.total / 1000) + "K," +
           std::string(gap) + std::to_string(disk.free / 1000) + "K free";
}

std::string contents_line(const volrec& disk) {
    std::string text = format_date(disk.indexed);
    if (date_style != DATE_MONTH_NAME && text.starts_with(' '))
        text.erase(0, 1);
    text += "  " + std::to_string(disk.files) + " files";
    if (disk.subdirs != 0)
        text += ",  " + std::to_string(disk.subdirs) + " subdirs";
    return text;
}
