/*
 * Shows a disk's volume label and writes a new one. label_disk is the menu's way in, while
 * write_label also serves the indexing of unlabelled disks and returns the name only once it is on
 * the disk.
 */
#include "catalog/indexing/vollabel.h"

#include "catalog/indexing/walk.h"
#include "catalog/model/settings.h"
#include "catalog/model/today.h"
#include "console/critical.h"
#include "console/messages.h"
#include "platform/drives.h"

std::optional<disk_name> write_label(std::string_view drive) {
    put_prompt("\nEnter desired volume name: ");
    const auto name = ask_disk_name(true);
    if (!name || Readychk(drive))
        return {};

    // A renamed label keeps its date, by which a disk is known again.
    const bool renaming = static_cast<bool>(filedirx(drive, ATTR_LABEL, INDEX_DISK));
    // A label date of zero means there is none, and the new label then gets today's date and the
    // current time.
    const dos_stamp stamp = label_date ? dos_stamp{label_date, label_time}
                                       : dos_stamp{today(), pack_stamp(dos_now()).time};
    if (!dos_write_label(dos_drive_of(drive), {name->c_str(), stamp})) {
        hit_any_key(renaming ? "Unable to change volume name" : "Unable to write volume name");
        return {};
    }
    if (renaming)
        prompt_strings({"Volume label changed to ", *name, "\n"});
    else
        prompt_strings({"New volume label ", *name, " written\n"});
    return name;
}

void label_disk() {
    below_used = true;
    if (Readychk(label_drive.wildcard))
        return;
    if (const heap_text label = filedirx(label_drive.wildcard, ATTR_LABEL, INDEX_DISK))
        prompt_strings({"\nVolume name: ", label.view()});
    else
        put_prompt("\nDisk is not labeled");
    // The result can be ignored, as write_label reports success or a failed write itself.
    write_label(label_drive.root);
}
