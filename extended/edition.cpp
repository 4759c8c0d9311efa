// The frame of the extended edition: what it calls itself, its start-up and its way to the shell.
#include "catalog/model/edition.h"

#include "catalog/model/settings.h"
#include "catalog/storage/dbfile.h"
#include "catalog/storage/dbrecords.h"
#include "console/edition.h"
#include "console/editor.h"
#include "console/messages.h"
#include "console/workbuf.h"
#include "platform/process.h"

constexpr edition_facts edition = {
    .name = "MORVALIS/Extended",
    .description = "32-bit version for 386, 486 and later machines",
    .memory_kind = "virtual",
    .has_extended_layout = true,
    .largest_typed_limit = UINT32_MAX,
    .largest_limit = UINT32_MAX,
};

const word LONGEST_COMMENT = DB_LONGEST_LINE;
// One byte more than the longest line, for its terminator.
const std::size_t WORK_BUF_SIZE = DB_LONGEST_LINE + 1;

// Called by open_console as its first step, ahead of the saving of the break setting.
void prepare_console() {
    bios_take_over_break();
}

bool ready_for_shell() {
    // The question comes up only when unsaved changes meet a run under DPMI.
    if (!db_dirty || run_mode != RUN_UNDER_DPMI)
        return true;
    hit_any_key("Warning: all used memory will be swapped to disk, possibly overflowing\n"
                "leading to a sudden return to DOS.  Save database first? ",
                MSG_NO_WAIT);
    if (yes_no(DEFAULT_YES, true))
        putdb();
    // Answering no skips the saving but still allows the shell; only a set esc_flag holds it back.
    return !esc_flag;
}
