/*
 * Translates a command number and its optional parameter into a call of the routine that carries
 * it out. Everything goes through the one switch in do_action(), which keeps no state of its own.
 * Most routines report nothing back, so their cases end in the common return of 0.
 */
#include "catalog/dispatch.h"

#include "catalog/comments/editor.h"
#include "catalog/comments/import.h"
#include "catalog/indexing/indexing.h"
#include "catalog/indexing/maintain.h"
#include "catalog/indexing/vollabel.h"
#include "catalog/query/stats.h"
#include "catalog/readers/readers.h"
#include "catalog/reports/columns.h"
#include "catalog/reports/labels.h"
#include "catalog/reports/listing.h"
#include "catalog/reports/printdef.h"
#include "catalog/reports/vollist.h"
#include "catalog/startup.h"
#include "catalog/storage/configfile.h"
#include "catalog/storage/dbfile.h"
#include "catalog/storage/sizelimits.h"
#include "console/callbacks.h"
#include "console/colorscreen.h"
#include "console/display.h"
#include "console/macros.h"

// 0 means that the command was known and its routine has returned, not that the work was
// completed: mrvimport(), for one, gives no sign of having been abandoned. CMD_SET_LIMITS,
// CMD_LOAD_CONFIG and CMD_READ_PRINTDEF pass on their routine's own result instead.
int do_action(word command, const word* parameter) {
    // A missing parameter counts as 0, so the zero value of a mode is its default: for
    // CMD_ADD_COMMENTS that is COMMENT_ASK, and for CMD_LOAD_CONFIG it is CONFIG_ASK_NAME.
    const int value = parameter ? *parameter : 0;
    // clang-format off
    switch (command) {
    case CMD_ABOUT:               show_banner(); break;
    case CMD_ADD_COMMENTS:        addcom(value); break;
    case CMD_SET_LIMITS:          return set_limits(value);
    case CMD_INDEX:               diskadd(value); break;
    case CMD_SET_DISPLAY:         set_display(value); break;
    case CMD_SHELL:               dos_shell(); break;
    // Where a routine takes a yes or no, any parameter other than 0 means yes.
    case CMD_QUIT:                quit_prog(value != 0); break;
    case CMD_FIND_FILES:          find_files(value); break;
    case CMD_LOAD_CONFIG:         return getconf(value);
    case CMD_LOAD_DATABASE:       getmrv(value); break;
    case CMD_LABEL_DISK:          label_disk(); break;
    case CMD_PRINT_LABELS:        print_labels(); break;
    case CMD_LIST_DIRECTORY:      list_dir(); break;
    case CMD_MACROS:              kbd_macros(value); break;
    case CMD_READ_PRINTDEF:       return read_printdef(value != 0);
    case CMD_PURGE_DUPLICATES:    purge_dups(); break;
    case CMD_SAVE_CONFIG:         putconf(); break;
    case CMD_SAVE_DATABASE:       putdb(); break;
    case CMD_CLEAR_DATABASE:      clear_db(); break;
    case CMD_REMOVE_DISKS:        remove_disks(); break;
    case CMD_RENAME_DISK:         rename_disk(value != 0); break;
    case CMD_STATISTICS:          show_stats(); break;
    case CMD_MULTI_COLUMN_COPIES: dub_menu(); break;
    case CMD_MULTI_COLUMN:        multi_column(value); break;
    case CMD_VOLUME_LIST:         vollist(value); break;
    case CMD_QUICK_VOLUME_LIST:   quick_vollist(); break;
    case CMD_IMPORT:              mrvimport(); break;
    case CMD_SET_COLORS:          set_colors(); break;
    case CMD_DATE_ORDER:          set_date_order(); break;
    case CMD_TOGGLE_GROUP:        toggle_group(value); break;
    case CMD_SELECTED_STATISTICS: selected_stats(); break;
    // An unknown command runs nothing.
    default:                      return 1;
    }
    // clang-format on
    return 0;
}
