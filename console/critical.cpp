/*
 * Keeps one device-error handler installed across nested captures by counting them, and uses such
 * a capture to ask a drive for its free space.
 */
#include "console/critical.h"

#include "console/edition.h"
#include "console/messages.h"
#include "console/workbuf.h"
#include "platform/deverror.h"
#include "platform/drives.h"

namespace {
int capture_depth = 0;
critical_handler previous_handler = nullptr;
} // namespace

void crit_hook() {
    place_crit_handler();
    crit_clear();
    // Only the outermost hook saves the old handler; an inner one would save crit_handler itself,
    // and the last unhook would put that back.
    if (capture_depth++ == 0)
        previous_handler = dos_set_critical_handler(crit_handler);
}

void crit_unhook() {
    if (capture_depth > 0 && --capture_depth == 0)
        dos_set_critical_handler(previous_handler);
}

int Readychk(std::string_view path) {
    dos_disk_reset();
    const int drive = dos_drive_of(path);
    const char letter = drive < 0 ? path[0] : static_cast<char>('A' + drive);
    for (;;) {
        crit_hook();
        const bool answered = dos_disk_space(drive).has_value();
        crit_unhook();
        if (answered) {
            dos_disk_reset();
            return 0;
        }
        // The failed query left no device error, so the drive is taken not to exist and no retry
        // is offered.
        if (!crit_read()) {
            hit_any_key(work_format("Readychk: Invalid drive mode letter %c:", letter));
            return 1;
        }
        hit_any_key(work_format("Error reading drive %c:, is disk properly inserted?\n", letter),
                    MSG_NO_WAIT);
        put_prompt("Hit Y to retry, N to cancel operation: ");
        if (!yes_no(NO_DEFAULT))
            return 1;
    }
}
