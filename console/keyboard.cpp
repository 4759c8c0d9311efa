#include "console/keyboard.h"

#include "console/display.h"
#include "console/messages.h"
#include "platform/input.h"
#include "platform/keydecode.h"

#include <cstdlib>
#include <deque>
#include <utility>

namespace {

constexpr std::size_t TYPEAHEAD_SIZE = 19;
constexpr int NO_KEY = -1;

// For F2 to F9: between function keys in two columns and function keys in one row.
constexpr int fkey_map[] = {0x4000, 0x3C00, 0x4100, 0x3D00, 0x4200, 0x3E00, 0x4300, 0x3F00};

std::deque<unsigned char> typeahead;
bool mouse_ready = false;
int mouse_dx = 0;
int mouse_dy = 0;

// A whole key from the keyboard itself, or NO_KEY.
int keyboard_key(bool wait) {
    if (opt_bios_kbd)
        return wait || bios_key_waiting() ? bios_read_key() : NO_KEY;
    const int byte = wait ? dos_read_char() : con_getc();
    return byte == 0 ? dos_read_char() << 8 : byte;
}

// Follows the "Use Mouse" setting, which can change at any time.
bool mouse_in_use() {
    if (!opt_mouse && mouse_ready) {
        mouse_disable();
        mouse_ready = false;
    } else if (opt_mouse && !mouse_ready) {
        mouse_ready = mouse_reset();
        if (mouse_ready) {
            dv_detect();
        } else {
            opt_mouse = 0;
            hit_any_key("Mouse driver not installed");
        }
    }
    return mouse_ready;
}

int mouse_key() {
    if (mouse_button(0))
        return ' ';
    if (mouse_button(1))
        return KEY_ENTER;
    const mouse_motion motion = mouse_take_motion();
    mouse_dx += motion.dx;
    mouse_dy += motion.dy;
    // At zero or below, a mouse at rest would make keys without end.
    const int threshold =
        static_cast<std::int16_t>(mouse_sens) > 0 ? mouse_sens : DEFAULT_MOUSE_SENS;
    if (std::abs(mouse_dx) > 3 * threshold)
        return std::exchange(mouse_dx, 0) > 0 ? KEY_RIGHT : KEY_LEFT;
    if (std::abs(mouse_dy) > threshold)
        return std::exchange(mouse_dy, 0) > 0 ? KEY_DOWN : KEY_UP;
    return NO_KEY;
}

// With `follow`, NO_KEY as soon as the screen has had to follow the terminal to another size.
int wait_for_key(bool follow) {
    const bool mouse = mouse_in_use();
    for (;;) {
        if (follow && follow_terminal())
            return NO_KEY;
        if (!mouse) {
            if (!follow || wait_for_key_or_signal())
                return keyboard_key(true);
            continue;
        }
        if (const int key = keyboard_key(false); key != NO_KEY)
            return key;
        if (const int key = mouse_key(); key != NO_KEY)
            return key;
        dv_pause();
    }
}

void interrupt() {
    stop_flag = true;
    break_flag = true;
    typeahead.clear();
}

void queue_key(int key) {
    push_key(key & 0xFF);
    if (is_extended(key))
        push_key(key >> 8);
}

} // namespace

int getkey() {
    if (const int character = read_rawkey())
        return character;
    const int key = read_rawkey() << 8;
    if (opt_swap_pages && (key == KEY_PGUP || key == KEY_PGDN))
        return key == KEY_PGUP ? KEY_PGDN : KEY_PGUP;
    if (opt_ibm_fkeys && key >= KEY_F2 && key <= KEY_F9)
        return fkey_map[(key - KEY_F2) >> 8];
    return key;
}

int getkey_or_resized() {
    if (typeahead.empty()) {
        set_cursor();
        const int key = wait_for_key(true);
        if (key == NO_KEY)
            return KEY_RESIZED;
        queue_key(key);
    }
    return getkey();
}

int read_rawkey() {
    set_cursor();
    if (typeahead.empty())
        queue_key(wait_for_key(false));
    const int byte = typeahead.front();
    typeahead.pop_front();
    return byte;
}

void push_key(unsigned char byte) {
    if (typeahead.size() < TYPEAHEAD_SIZE)
        typeahead.push_back(byte);
}

void unget_key(unsigned char character) {
    typeahead.push_front(character);
}

void clear_typeahead() {
    typeahead.clear();
}

void poll_keys() {
    // An extended key needs room for two bytes.
    if (typeahead.size() + 2 > TYPEAHEAD_SIZE) {
        if (take_break_key())
            interrupt();
        return;
    }
    bool kbd_paused = false;
    do {
        const int key = keyboard_key(kbd_paused);
        if (key == NO_KEY)
            return;
        if (key == ctrl('C') || key == KEY_ESC) {
            interrupt();
        } else if (key != ctrl('S') && (is_extended(key) || !kbd_paused)) {
            queue_key(key);
        }
        kbd_paused = key == ctrl('S') && !kbd_paused;
    } while (kbd_paused);
}

int alt_macro(int key) {
    const char letter = is_extended(key) ? alt_letter(key >> 8) : 0;
    return letter ? letter - 'A' : -1;
}

int con_getc() {
    return dos_poll_char();
}

bool mouse_button(int button) {
    return mouse_take_presses(button) > 0;
}

int dv_detect() {
    return multitasker_version();
}
