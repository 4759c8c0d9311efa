/*
 * Settles where a listing goes and writes the characters there. open_output runs choose_output,
 * which asks the questions and sets the page size, then checks the room and has start_output open
 * the stream. From then on out_putc and out_puts send text to out_stream, or to the console when
 * no stream is open, and in PostScript mode pass it through ps_putc. Between ps_prolog and
 * ps_finish a PostScript string stays open from one call to the next, so code has to go through
 * ps_code, which closes and reopens it.
 */
#include "catalog/reports/output.h"

#include "catalog/model/settings.h"
#include "catalog/reports/listline.h"
#include "console/callbacks.h"
#include "console/critical.h"
#include "console/editor.h"
#include "console/keyboard.h"
#include "console/messages.h"
#include "console/workbuf.h"
#include "platform/conout.h"
#include "platform/files.h"
#include "platform/printer.h"

namespace {

constexpr char QUOTE = '"';
constexpr int LONGEST_FILE_NAME = 57;
constexpr int EXPORT_PAGE_LINES = 63000;

// p ejects a page with anything on it; n shows a string and moves down a line; r shows it and
// returns to the start of the line; L just shows it.
constexpr std::string_view PS_PROCEDURES = "\004\n"
                                           "/p\n"
                                           "{\t/y currentpoint exch pop def y pgtop lt\n"
                                           " {0.0 coffset sub 0 translate\n"
                                           " /temp coffset def\n"
                                           " /coffset noffset def\n"
                                           " /noffset temp def\n"
                                           " coffset 0 translate\n"
                                           " copypage erasepage newpath 0 pgtop moveto} if\n"
                                           "} def\n"
                                           "/n\n"
                                           "{ spacing 0 3 -1 roll ashow\n"
                                           " 0 linepitch rmoveto\n"
                                           " /y currentpoint exch pop def\n"
                                           " y 0 lt\n"
                                           " { p }\n"
                                           " { 0 y moveto } ifelse\n"
                                           "} def\n"
                                           "/r\n"
                                           "{ spacing 0 3 -1 roll ashow\n"
                                           " /y currentpoint exch pop def\n"
                                           " 0 y moveto\n"
                                           "} def\n"
                                           "/L { spacing 0 3 -1 roll ashow } def\n";

// The file that was chosen and has yet to be opened; none for the printer and the screen.
heap_text chosen_file;

void emit(std::string_view bytes) {
    if (out_stream)
        out_stream.write(bytes);
    else
        con_write(bytes);
}

void emit_wrap_indent() {
    emit(std::string(left_margin + wrap_indent, ' '));
}

int font_size() {
    // A font size of 0 or less would give text that cannot be read or is mirrored, so 1 is the
    // least.
    return std::max<int>(ps_font_size, 1);
}

int line_pitch() {
    return font_size() + ps_line_extra;
}

// The ask_ routines return false when the user cancels.

bool ask_destination(bool allow_export) {
    for (;;) {
        put_prompt(allow_export ? "Output to Printer, Screen, Disk or Export (P/S/D/E)? "
                                : "Output to Printer, Screen or Disk (P/S/D)? ");
        const int key = get_answer();
        if (key == KEY_ESC)
            return false;
        if (key == OUT_PRINTER || key == OUT_SCREEN || key == OUT_DISK ||
            (key == OUT_EXPORT && allow_export)) {
            out_choice = static_cast<char>(key);
            return true;
        }
    }
}

bool ask_export_format() {
    for (;;) {
        put_prompt("Enter character to use as field separator (comma, space, tab, etc): ");
        const int key = get_answer();
        if (key == KEY_ESC)
            return false;
        export_sep = static_cast<char>(key);
        // A line end would break the record, and a quote would be confused with the quotes around
        // fields; after the message the question comes again.
        if (key != '\r' && key != '\n' && key != '\0' && key != QUOTE)
            break;
        hit_any_key("That character cannot separate fields\n", MSG_NO_WAIT);
    }
    put_prompt("Put quotes around all strings? ");
    quote_all = yes_no(DEFAULT_NO);
    return true;
}

// Not in upper case: the name may be a host path.
bool ask_file_name(heap_text& name) {
    do {
        put_prompt("\vEnter disk file name: ");
        // Repeats until the name is accepted by ok_to_write or the user presses Esc; an empty name
        // asks again.
        name = getname(LONGEST_FILE_NAME, false);
    } while (!esc_flag && (!name || ok_to_write(name.get()) != 0));
    return !esc_flag;
}

void ask_disk_layout() {
    put_prompt("Do you want headers in disk file? (Y/N) ");
    want_headers = yes_no(DEFAULT_YES);
    if (left_margin == 0)
        return;
    put_prompt("Do you want left margin allowance in disk file? (Y/N) ");
    // Answering no gives the margin back to the text, as ask_details subtracts left_margin from
    // the page width after this.
    if (!yes_no(want_headers ? DEFAULT_YES : DEFAULT_NO))
        left_margin = 0;
}

bool open_stream(const char* name) {
    // The drive is checked before the file is created; the printer has its own test below.
    if (out_choice != OUT_PRINTER && Readychk(name))
        return false;
    crit_hook();
    out_stream = out_choice == OUT_PRINTER ? dos_open_printer(name, ps_out)
                                           : dos_create(name, stream_mode::text);
    // A printer that is off line is to fail now, not in the middle of the listing.
    if (out_stream && out_choice == OUT_PRINTER && out_stream.put('\r'))
        out_stream.flush();
    crit_unhook();
    // Read after the flush, so that it covers both opening the device and the first write. A
    // stream that did open is closed again below.
    const bool refused = crit_read() || out_stream.failed();
    if (out_stream && !refused)
        return true;
    out_stream.close();
    hit_any_key(refused ? "Can't write, check for disk write protection or printer offline"
                        : work_format("Unable to open %s for output", name));
    return false;
}

bool ask_details(bool screen_sized, int margin) {
    // The paper size is the starting point; the screen and an export replace parts of it further
    // down.
    page_lines = opt_paper_length - opt_top_margin - opt_bottom_margin;
    page_width = opt_paper_width;
    left_margin = out_choice == OUT_PRINTER || out_choice == OUT_DISK ? margin : 0;
    ps_out =
        opt_postscript && (out_choice == OUT_PRINTER || (out_choice == OUT_DISK && opt_ps_disk));
    export_out = out_choice == OUT_EXPORT;
    want_headers = !export_out;

    screen_pages = out_choice == OUT_SCREEN && screen_sized;
    if (out_choice == OUT_SCREEN) {
        fit_pages_to_screen();
        return true;
    }
    if (export_out) {
        page_lines = EXPORT_PAGE_LINES;
        if (!ask_export_format())
            return false;
    }
    if (out_choice != OUT_PRINTER && !ask_file_name(chosen_file))
        return false;
    if (out_choice == OUT_DISK)
        ask_disk_layout();
    // Last, because ask_disk_layout may have set the margin to 0. A paper width of 80 with a
    // margin of 8 leaves 72 for text.
    page_width -= left_margin;
    return true;
}

} // namespace

int open_output(bool force_screen, bool screen_sized, bool allow_export) {
    // The steps stop at the first that fails, so no file is created when the user cancels or the
    // margins leave no room. An export skips the check for room, as it has no page layout. The
    // result is 0 for success and 1 for failure.
    const bool opened = choose_output(force_screen, screen_sized, allow_export, opt_left_margin) &&
                        (export_out || page_has_room(want_headers ? 1 : 0)) && start_output();
    set_cursor();
    return opened ? 0 : 1;
}

bool choose_output(bool force_screen, bool screen_sized, bool allow_export, int margin) {
    // The defaults come first: with force_screen nobody is asked and OUT_SCREEN stands, and a file
    // name from an earlier job must not be opened for the printer.
    out_choice = OUT_SCREEN;
    chosen_file.reset();
    return (force_screen || ask_destination(allow_export)) && ask_details(screen_sized, margin);
}

void fit_pages_to_screen() {
    if (screen_pages) {
        page_lines = scr_rows - 1;
        page_width = scr_cols - 1;
    }
}

bool page_has_room(int lines) {
    // page_lines can be negative when the margins exceed the paper; it counts as 0, so a call that
    // asks for 0 lines still passes.
    if (page_width >= NAME_WIDTH && std::max(page_lines, 0) >= lines)
        return true;
    hit_any_key("The margins leave no room on the page, check the printer configuration");
    return false;
}

bool start_output() {
    if (out_choice != OUT_SCREEN &&
        !open_stream(chosen_file ? chosen_file.get() : printer_names[printer_port]))
        return false;
    // Has to precede all text, which ps_putc writes into the string that the prolog leaves open.
    ps_prolog();
    break_flag = false;
    return true;
}

void close_output() {
    if (!out_stream)
        return;
    // The closing code has to reach the stream before it is closed. Output to the screen has no
    // stream and returned above.
    ps_finish();
    ps_out = false;
    if (!out_stream.close())
        hit_any_key("Output error (full disk?)");
}

void wait_for_sheet() {
    // The lines for the sheet before must leave the buffer before the user is asked to change the
    // paper.
    out_stream.flush();
    ready_printer();
}

void out_putc(char character) {
    if (ps_out)
        ps_putc(character);
    else
        emit({&character, 1});
}

void out_puts(std::string_view text) {
    if (ps_out) {
        for (const char character : text)
            ps_putc(character);
        return;
    }
    // Each CODE_WRAP becomes a line end and the indentation, which includes the left margin
    // because the caller's margin stands just before the first line. The text after the last one
    // is written below the loop.
    for (std::size_t wrap = 0; (wrap = text.find(CODE_WRAP)) != text.npos;
         text.remove_prefix(wrap + 1)) {
        emit(text.substr(0, wrap));
        emit("\n");
        emit_wrap_indent();
    }
    emit(text);
}

void ps_prolog() {
    if (!ps_out)
        return;
    emit(PS_PROCEDURES);
    emit(work_format("/Courier findfont %d scalefont setfont\n", font_size()));
    // Negative because the y axis points up and lines go down.
    emit(work_format("/linepitch -%d def\n", line_pitch()));
    emit("/spacing 0 def\n/coffset 4 def\n/noffset 4 def\n");
    if (opt_landscape)
        emit("90 rotate\n");
    // Moves the origin to the lower left corner of the printable area and makes pgtop the height
    // of the first line in it. With an area from 18 to 774 and a pitch of 12, that is 774 - 18 -
    // 12 = 744. The last character opens the string that the text goes into.
    emit("clippath pathbbox\n"
         "/pgtop exch def\n"
         "pop /y exch def y translate\n"
         "/pgtop pgtop y sub linepitch add def\n"
         "coffset 0 translate\n"
         "newpath 0 pgtop moveto\n(");
}

void ps_putc(char character) {
    const auto byte = static_cast<unsigned char>(character);
    if (character == '\n' || character == CODE_WRAP) {
        // Closes the string, has n show it and move down, and opens the next one. The indentation
        // after a wrap goes into that new string.
        emit(") n\n(");
        if (character == CODE_WRAP)
            emit_wrap_indent();
    } else if (character == '\f') {
        emit(") n p\n(");
    } else if (byte < ' ' || byte >= 0x80) {
        // One character stands in for each such byte, so the columns stay aligned.
        emit("?");
    } else {
        // Unescaped, these would end the string early or change its nesting.
        if (character == '(' || character == ')' || character == '\\')
            emit("\\");
        emit({&character, 1});
    }
}

void ps_code(std::string_view code) {
    // Shows the pending text first, so that the code starts from the position where the text ends.
    emit(") L\n");
    emit(code);
    emit("\n(");
}

void ps_draw(std::string_view code) {
    // The line pitch is left on the stack for the code to use. grestore puts the position back,
    // and the blank after it moves on by one character, so a drawing takes one column.
    ps_code("gsave " + std::to_string(line_pitch()) + " \n" + std::string(code) +
            " stroke grestore");
    emit(" ");
}

void ps_finish() {
    // At the start of a fresh page x is 0 and y is pgtop, so y - x equals pgtop and no page is
    // ejected. Any text to the right or below makes y - x smaller, and p prints the last page. The
    // closing byte 4 marks the end of the job.
    if (ps_out)
        emit(") L currentpoint exch sub pgtop lt {p} if\n\004");
}

void append_export_field(std::string& line, std::string_view text, bool quote) {
    const auto is_special = [](char c) {
        return c == export_sep || c == QUOTE || c == '\r' || c == '\n';
    };
    if (!quote && std::ranges::none_of(text, is_special)) {
        line += text;
        return;
    }
    line += QUOTE;
    // A quote inside the field is doubled: 5" disk becomes "5"" disk".
    for (const char c : text)
        line.append(c == QUOTE ? 2 : 1, c);
    line += QUOTE;
}

void export_str(std::string_view text, destination to) {
    // The separator goes in front, so this suits a field that follows another on the line, not the
    // first.
    std::string field(1, export_sep);
    append_export_field(field, text, quote_all);
    put_field(static_cast<int>(field.size()), field, to);
}
