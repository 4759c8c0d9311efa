// Capturing device errors, and checking that a drive is ready.
#pragma once

#include "platform/host.h"

#include <array>

enum crit_answer : word { CRIT_IGNORE = 0, CRIT_FAIL = 3 };

// The standard edition's answer; the extended one always fails the call.
inline word crit_action = CRIT_FAIL;

// By DOS code, that is crit_read() - 1.
constexpr std::array<const char*, 18> crit_names = {
    "Write protect",
    "Unknown unit",
    "Drive not ready",
    "Unknown command",
    "CRC",
    "Bad request",
    "Seek",
    "Unknown media type",
    "Sector not found",
    "Printer out of paper (?\?\?)",
    "Write fault",
    "Read fault",
    "General failure",
    "Unknown",
    "Unknown",
    "Invalid disk change",
    "FCB unavailable",
    "Sharing buffer overflow",
};

// Clears the code and starts the capture. Captures nest; the outermost unhook ends it.
void crit_hook();
// Leaves the code for the caller to test.
void crit_unhook();
// 0, or the DOS code of the last device error under the capture plus 1.
word crit_read();
void crit_clear();

// The capture for the length of a scope.
struct crit_capture {
    crit_capture() { crit_hook(); }
    crit_capture(const crit_capture&) = delete;
    crit_capture& operator=(const crit_capture&) = delete;
    ~crit_capture() { crit_unhook(); }
};

// Checks the drive of a path, offering to retry: 0 when it answered, 1 when the user cancelled or
// there is no such drive.
int Readychk(std::string_view path);
