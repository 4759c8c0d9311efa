/*
 * Decides how the screen is written, how large it is and in which colours, and keeps the globals
 * that the writing routines read. set_display runs the whole sequence: method, video segment,
 * size, BIOS calls, colours. follow_terminal repeats only the size step, against the limits that
 * the last set_display stored. Colours are kept as ANSI numbers in `colors`; apply_colors turns
 * them into PC attributes for direct video, while set_color sends them as escape sequences under
 * SCR_DOS.
 */
#include "console/display.h"

#include "console/messages.h"
#include "platform/ascii.h"
#include "platform/conout.h"
#include "platform/process.h"
#include "platform/terminal.h"

#include <cstdio>

namespace {

bool raw_saved = false;
word saved_devinfo = 0;
// The configured size as set_display found it, and the terminal's size when the screen's was
// chosen.
screen_size configured = DEFAULT_SCREEN;
screen_size fitted_window{};

word segment_of(word method) {
    return method == SCR_DOS ? 0 : method == SCR_MDA ? 0xB000 : 0xB800;
}

word text_mode() {
    return opt_use_color ? 3 : 2;
}

// Most terminals open one row short of a PC screen, a configuration may come from a wider one, and
// the terminal may be resized at any time; pages and menus have to be made to fit. True when the
// screen changed size.
bool fit_terminal() {
    // Kept unclamped, so that follow_terminal acts on each change only once. With 25 rows
    // configured, a terminal of 40 rows gives 25 and one of 20 gives 24.
    fitted_window = terminal_size();
    scr_rows = static_cast<word>(
        std::clamp<int>(fitted_window.rows, SMALLEST_SCREEN.rows, configured.rows));
    scr_cols = static_cast<word>(
        std::clamp<int>(fitted_window.cols, SMALLEST_SCREEN.cols, configured.cols));
    centre_col = scr_cols / 2;
    if (video_size() == screen_size{scr_rows, scr_cols})
        return false;
    video_resize({scr_rows, scr_cols});
    return true;
}

void choose_startup_type() {
    cga_mode_off = 0x01;
    cga_mode_on = 0x2D;
    const char* chosen = dos_getenv("MRVDISP");
    if (chosen && *chosen != 'M')
        opt_use_color = 1;
    // The letters stand in the order of the screen methods from SCR_MDA on: E is at 2 and gives
    // SCR_MDA + 2. A letter not listed falls back to SCR_DOS.
    const std::size_t found =
        std::string_view("MCEV").find(chosen ? to_upper(*chosen) : detect_video());
    startup_type = static_cast<word>(found == std::string_view::npos ? +SCR_DOS : SCR_MDA + found);
    startup_seg = segment_of(startup_type);
    scr_method = SCR_AUTO;
}

void set_border() {
    constexpr word ATTRIBUTE_PORT = 0x3C0;
    port_in(opt_use_color ? 0x3DA : 0x3BA); // makes the controller expect a register number
    port_out(ATTRIBUTE_PORT, 0x31);
    port_out(ATTRIBUTE_PORT, ansi_to_pc[color_of(COLOR_BORDER, COLOR_FOREGROUND)] +
                                 4 * ansi_to_pc[color_of(COLOR_BORDER, COLOR_BACKGROUND)]);
}

} // namespace

void set_display(int method) {
    if (method == DETECT_DISPLAY)
        choose_startup_type();
    // The video menu can cycle the detected type on to "AUTO".
    if (startup_type >= SCR_AUTO)
        startup_type = SCR_VGA;
    scr_type = method >= SCR_DOS && method < SCR_AUTO ? static_cast<word>(method) : startup_type;
    last_method = scr_type;
    video_seg = segment_of(scr_type);

    // A size out of range becomes the default, not the nearest limit. This also keeps `configured`
    // from falling below SMALLEST_SCREEN, which std::clamp in fit_terminal relies on.
    if (screen_height < SMALLEST_SCREEN.rows || screen_height > LARGEST_SCREEN.rows)
        screen_height = DEFAULT_SCREEN.rows;
    if (screen_width < SMALLEST_SCREEN.cols || screen_width > LARGEST_SCREEN.cols)
        screen_width = DEFAULT_SCREEN.cols;
    configured = {screen_height, screen_width};
    if (fit_terminal())
        clr_screen();

    // Setting a video mode resets the adapter's colours and border, so the colours are applied
    // after it.
    bios_size_call(size_ax, size_bx);
    apply_colors(true);
    set_color(COLOR_NORMAL);
}

bool follow_terminal() {
    return terminal_size() != fitted_window && fit_terminal();
}

void bios_size_call(word ax, word bx) {
    if (opt_bios_size && (ax || bx)) {
        bios_video({text_mode(), 0});
        bios_video({ax, bx});
    }
}

char detect_video() {
    // A BIOS without the EGA functions leaves BL at 0x10. Where they exist, BH tells monochrome
    // from colour, and a VGA answers the next call with 0x12.
    if (const bios_registers ega = bios_video({0x1200, 0x10}); (ega.bx & 0xFF) != 0x10) {
        if (ega.bx >> 8)
            return 'M';
        opt_use_color = 1;
        return (bios_video({0x1200, 0x36}).ax & 0xFF) == 0x12 ? 'V' : 'E';
    }
    if (const bios_registers combination = bios_video({0x1A00, 0});
        (combination.ax & 0xFF) == 0x1A) {
        if ((combination.bx & 0xFF) != 0x0C)
            return 'M';
        opt_use_color = 1;
        return 'C';
    }
    // An older adapter is judged by the mode it is in: 7 is monochrome, 2 and 3 are 80-column
    // text.
    const int mode = bios_video({0x0F00, 0}).ax & 0xFF;
    if (mode == 3)
        opt_use_color = 1;
    return mode == 7 ? 'M' : mode == 2 || mode == 3 ? 'C' : 'D';
}

unsigned color_of(int slot, int column) {
    return colors[color_index(slot, column)] & colour_max[column];
}

// Bits 0 to 2 hold the foreground, 3 bold, 4 to 6 the background and 7 blink. Bold white on blue
// is 7 | 1 << 4 | 0x08 = 0x1F, blue being 4 in ANSI but 1 on the PC.
unsigned char color_attr(int slot) {
    const unsigned kind = color_of(slot, COLOR_KIND);
    return ansi_to_pc[color_of(slot, COLOR_FOREGROUND)] |
           ansi_to_pc[color_of(slot, COLOR_BACKGROUND)] << 4 | (kind & KIND_BOLD ? 0x08 : 0) |
           (kind & KIND_BLINK ? 0x80 : 0);
}

// Resets cur_attr to the normal colour but leaves cur_color alone, so set_color has to follow.
void apply_colors(bool set_mode) {
    cur_attr = normal_attr = color_attr(COLOR_NORMAL);
    hilite_attr = color_attr(COLOR_HILITE);
    status_attr = color_attr(COLOR_STATUS);
    bar_attr = color_attr(COLOR_BAR);
    blank_cell = make_cell(' ', normal_attr);

    if (scr_type == SCR_DOS && set_mode) {
        con_write(opt_use_color ? "\033[=3h" : "\033[=2h");
        cur_offset = 0; // setting the mode homes the console's cursor
    } else if (scr_type == SCR_CGA) {
        cga_mode_on = opt_use_color ? 0x29 : 0x2D;
        cga_ports(cga_mode_on, color_attr(COLOR_BORDER) + 0x30);
    } else if (scr_type == SCR_EGA || scr_type == SCR_VGA) {
        set_border();
    }
}

void set_color(int slot) {
    cur_color = slot;
    if (slot < COLOR_NORMAL || slot > COLOR_BAR)
        return;
    if (scr_type != SCR_DOS) {
        cur_attr = std::array{normal_attr, hilite_attr, status_attr, bar_attr}[slot];
        return;
    }
    const unsigned kind = color_of(slot, COLOR_KIND);
    // The sequence has two places for the kind: 0;0 for none, 1;1 for bold, 5;5 for blink and 1;5
    // for both.
    const unsigned first = kind & KIND_BOLD ? 1 : kind & KIND_BLINK ? 5 : 0;
    const unsigned second = kind & KIND_BLINK ? 5 : first;
    // Not in work_buf: the text being written may be there.
    std::array<char, 32> sequence;
    std::snprintf(sequence.data(), sequence.size(), "\033[0;%u;%u;3%u;4%u;5%um", first, second,
                  color_of(slot, COLOR_FOREGROUND) & 7, color_of(slot, COLOR_BACKGROUND) & 7,
                  color_of(COLOR_BORDER, COLOR_FOREGROUND) & 7);
    con_write(sequence.data());
}

void set_rawmode(raw_mode mode) {
    if (mode == MODE_AS_FOUND ? !raw_saved : !opt_raw_mode)
        return;
    const auto info = dos_device_info(STANDARD_OUTPUT);
    if (!info) {
        hit_any_key("Error getting raw/cooked mode");
        return;
    }
    // Only the first call saves the state; a later one would save a mode set here, and
    // MODE_AS_FOUND could not bring back the original.
    if (!raw_saved)
        saved_devinfo = *info & 0xFF;
    raw_saved = true;
    const word cooked = *info & 0xFF & ~DEVICE_RAW;
    const word wanted = mode == MODE_AS_FOUND ? saved_devinfo
                        : mode == MODE_RAW    ? cooked | DEVICE_RAW
                                              : cooked;
    if (!dos_set_device_info(STANDARD_OUTPUT, wanted))
        hit_any_key("Error setting raw/cooked mode");
    set_cursor();
}
