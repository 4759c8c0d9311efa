/*
 * Interprets a byte stream as a teletype with ANSI sequences and draws it through the video layer.
 * Each byte goes through con_putc, which hands it to read_text or read_parameter according to the
 * state left by the bytes before it, so a sequence may be split over several writes. The parser
 * state and the current attribute are shared by all callers.
 */
#include "platform/conout.h"

#include "platform/ascii.h"
#include "platform/terminal.h"
#include "platform/video.h"

#include <array>

namespace {

constexpr char BELL = 7;
constexpr char ESC = 27;

enum class state { text, escape, parameters };

state reading = state::text;
std::array<int, 16> parameters;
std::size_t parameter_count = 0;
unsigned attribute = 0x07;
std::array<bool, 3> raw_handle;

int cursor_index() {
    return video_cursor().row * video_size().cols + video_cursor().col;
}

screen_cell blank() {
    return make_cell(' ', attribute);
}

// Keeps the column: a bare '\n' moves straight down, and '\r' is what returns to column 0.
void line_feed() {
    const screen_position at = video_cursor();
    if (at.row == video_size().rows - 1)
        video_scroll(0, blank());
    video_set_cursor({at.row + 1, at.col});
}

void show(char byte) {
    const screen_position at = video_cursor();
    video_put(cursor_index(), make_cell(byte, attribute));
    const bool wraps = at.col == video_size().cols - 1;
    // The column is settled before line_feed, which reads the cursor afresh and keeps its column.
    video_set_cursor({at.row, wraps ? 0 : at.col + 1});
    if (wraps)
        line_feed();
}

// Codes build on the current attribute: a foreground colour replaces the low three bits and a
// background bits 4 to 6, so brightness (0x08) and blinking (0x80) last until code 0.
void select_rendition(int code) {
    if (code == 0)
        attribute = 0x07;
    else if (code == 1)
        attribute |= 0x08;
    else if (code == 5)
        attribute |= 0x80;
    else if (code >= 30 && code <= 37)
        attribute = (attribute & 0xF8) | ansi_to_pc[code - 30];
    else if (code >= 40 && code <= 47)
        attribute = (attribute & 0x8F) | ansi_to_pc[code - 40] << 4;
}

void run_sequence(char command) {
    const screen_position at = video_cursor();
    const screen_size size = video_size();
    switch (command) {
    case 'H':
        // Parameters count from 1 and the screen from 0: ESC[5;10H goes to row 4, column 9.
        video_set_cursor({parameters[0] - 1, parameters[1] - 1});
        break;
    case 'C':
        video_set_cursor({at.row, at.col + std::max(parameters[0], 1)});
        break;
    case 'K':
        video_fill(cursor_index(), size.cols - at.col, blank());
        break;
    case 'J':
    // The parameters are not consulted, so either command clears everything and homes the cursor.
    case 'h': // setting the mode clears the screen too
        video_fill(0, size.rows * size.cols, blank());
        video_set_cursor({});
        break;
    case 'm':
        // The count is at least 1 and slots start at zero, so a bare ESC[m resets the attribute.
        for (std::size_t i = 0; i < parameter_count; ++i)
            select_rendition(parameters[i]);
        break;
    }
}

void read_parameter(char byte) {
    if (is_digit(byte)) {
        int& value = parameters[parameter_count - 1];
        // The cap keeps a long run of digits from overflowing the int.
        value = std::min(value * 10 + (byte - '0'), 9999);
    } else if (byte == ';') {
        parameter_count = std::min(parameter_count + 1, parameters.size());
    } else if (byte != '=' && byte != '?') {
        // The first byte that is no digit, ';', '=' or '?' ends the sequence, and an unknown
        // command is swallowed without effect.
        reading = state::text;
        run_sequence(byte);
    }
}

void read_text(char byte) {
    const screen_position at = video_cursor();
    switch (byte) {
    case ESC:
        reading = state::escape;
        break;
    case BELL:
        terminal_bell();
        break;
    case '\b':
        video_set_cursor({at.row, at.col - 1});
        break;
    case '\t':
        // At least one blank is written, so a tab at column 8 runs to 16; wrapping to column 0
        // also ends the loop.
        do
            show(' ');
        while (video_cursor().col % 8 != 0);
        break;
    case '\n':
        line_feed();
        break;
    case '\r':
        video_set_cursor({at.row, 0});
        break;
    default:
        show(byte);
    }
}

bool is_standard_handle(int handle) {
    return handle >= 0 && handle < static_cast<int>(raw_handle.size());
}

} // namespace

void con_putc(char byte) {
    // Comes before the parsing, so redirected output receives the escape sequences too.
    terminal_redirect(byte);
    if (reading == state::parameters) {
        read_parameter(byte);
    } else if (reading == state::escape && byte == '[') {
        reading = state::parameters;
        parameters = {};
        parameter_count = 1;
    } else {
        // After an ESC without '[', the ESC is dropped and this byte is read as ordinary text; a
        // second ESC starts over.
        reading = state::text;
        read_text(byte);
    }
}

void con_write(std::string_view bytes) {
    for (const char byte : bytes)
        con_putc(byte);
}

bool con_is_command(char byte) {
    // BELL to '\n' spans 7 to 10: bell, backspace, tab and line feed. Keep this in step with the
    // cases of read_text.
    return byte == ESC || byte == '\r' || (byte >= BELL && byte <= '\n');
}

std::optional<word> dos_device_info(int handle) {
    if (!is_standard_handle(handle))
        return {};
    return static_cast<word>((host.is_terminal(handle) ? DEVICE_IS_CHARACTER : 0) |
                             (raw_handle[handle] ? DEVICE_RAW : 0));
}

bool dos_set_device_info(int handle, word info) {
    if (is_standard_handle(handle))
        raw_handle[handle] = info & DEVICE_RAW;
    return is_standard_handle(handle);
}
