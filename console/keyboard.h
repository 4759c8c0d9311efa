// Keys, from the type-ahead buffer, the keyboard or the mouse.
#pragma once

#include "platform/ascii.h"

#include <csignal>

// A key code is a character, or an extended key's scan code times 256.
enum key_code {
    KEY_BACKSPACE = 8,
    KEY_TAB = 9,
    KEY_CTRL_ENTER = 10,
    KEY_ENTER = 13,
    KEY_ESC = 27,
    KEY_F1 = 0x3B00,
    KEY_F2 = 0x3C00,
    KEY_F3 = 0x3D00,
    KEY_F4 = 0x3E00,
    KEY_F5 = 0x3F00,
    KEY_F6 = 0x4000,
    KEY_F7 = 0x4100,
    KEY_F8 = 0x4200,
    KEY_F9 = 0x4300,
    KEY_F10 = 0x4400,
    KEY_HOME = 0x4700,
    KEY_UP = 0x4800,
    KEY_PGUP = 0x4900,
    KEY_LEFT = 0x4B00,
    KEY_RIGHT = 0x4D00,
    KEY_END = 0x4F00,
    KEY_DOWN = 0x5000,
    KEY_PGDN = 0x5100,
    KEY_INS = 0x5200,
    KEY_DEL = 0x5300,
    KEY_SHIFT_F1 = 0x5400,
    KEY_ALT_F1 = 0x6800,
    KEY_CTRL_LEFT = 0x7300,
    KEY_CTRL_RIGHT = 0x7400,
    KEY_CTRL_END = 0x7500,
    // Beyond every key: the terminal has changed size, and the screen with it (getkey_or_resized).
    KEY_RESIZED = 0x10000,
};

constexpr int ctrl(char letter) {
    return letter - '@';
}

constexpr bool is_extended(int key) {
    return (key & 0xFF) == 0;
}

constexpr int upper_key(int key) {
    return key < 0x80 ? to_upper(static_cast<char>(key)) : key;
}

// Long operations test these. Ctrl-Break sets them from inside a signal.
inline volatile std::sig_atomic_t stop_flag = false;
inline volatile std::sig_atomic_t break_flag = false;

int getkey();
// For a screen that can draw itself again: KEY_RESIZED, rather than a key, as soon as the terminal
// has changed size so that the screen has. The screen then has its new size and what fitted of
// what it showed. A key typed meanwhile is kept for the next call.
int getkey_or_resized();
// The next byte: a character, or 0 and on the next call a scan code.
int read_rawkey();
// Queues a byte; dropped when the type-ahead buffer is full.
void push_key(unsigned char byte);
// Makes a character the very next key.
void unget_key(unsigned char character);
void clear_typeahead();
// For long operations: collects what was typed meanwhile, pauses on ^S, and on ^C or Esc sets
// stop_flag and break_flag.
void poll_keys();

// 0 for Alt+A to 25 for Alt+Z, -1 for any other key.
int alt_macro(int key);

int con_getc();
bool mouse_button(int button);
int dv_detect();
void dv_pause();
