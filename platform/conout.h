// DOS console output: a teletype on the emulated screen that obeys ANSI sequences, wraps as soon
// as the last column is written and scrolls at the bottom. When standard output is not a terminal,
// the bytes also go there unchanged.
#pragma once

#include "platform/host.h"

#include <optional>

void con_putc(char byte);
void con_write(std::string_view bytes);

// Whether the console acts on this byte instead of showing it.
bool con_is_command(char byte);

enum standard_handle { STANDARD_INPUT, STANDARD_OUTPUT, STANDARD_ERROR };

enum device_info : word {
    DEVICE_RAW = 0x20,
    DEVICE_IS_CHARACTER = 0x80,
};

// For the three standard handles. The raw bit is only remembered.
std::optional<word> dos_device_info(int handle);
bool dos_set_device_info(int handle, word info);
