/*
 * Saves the catalogue in memory to the database file. putdb() settles the file name and the .BAK
 * name, asks before a file is overwritten that a backup would not protect, and calls save_as().
 * That writes a complete new file first and commits it in place of the old one only when writing
 * and finishing have succeeded; a text it returns is the failure to show. write_database() sends
 * the global tables through a db_writer, one record at a time. db_dirty is cleared only at the
 * very end, so a save that was given up or failed does not clear it.
 */
#include "catalog/storage/dbfile.h"

#include "catalog/model/edition.h"
#include "catalog/model/settings.h"
#include "catalog/model/tables.h"
#include "catalog/storage/dbrecords.h"
#include "catalog/storage/failedloads.h"
#include "catalog/storage/filenames.h"
#include "console/critical.h"
#include "console/editor.h"
#include "console/messages.h"
#include "console/workbuf.h"
#include "platform/ascii.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/save.h"

#include <tuple>

namespace {

std::optional<std::string_view> stored_text(const heap_text& text, std::size_t longest) {
    // Returning nothing makes the writer put the blank marker instead of 'C' and a line. Otherwise
    // the view borrows the entry's own text, so the entry must stay unchanged until the record is
    // written.
    if (!text)
        return {};
    return text.view().substr(0, longest);
}

db_file record_of(const filerec& entry) {
    return {.name = entry.name,
            .ext = entry.ext,
            .date = entry.date,
            .time = entry.time,
            .size = entry.size,
            .member = entry.is_member(),
            .disk = entry.disk_index(),
            .subdir = entry.subdir,
            .comment = stored_text(entry.comment, LONGEST_COMMENT),
            .category = stored_text(entry.category, DB_LONGEST_CATEGORY)};
}

db_layout chosen_layout() {
    return edition.has_extended_layout ? layout_for({ndisks, nsubdirs, nfiles})
                                       : db_layout::standard;
}

bool write_database(dos_stream& file) {
    // The stream's own small buffer will do when memory is short.
    std::ignore = file.set_buffer_size(DB_BUFFER_SIZE);
    db_writer writer(file, chosen_layout());
    // The header's counts are the bounds of the loops below, and the tables must go out in this
    // order: a reader knows only from the counts where one kind of record ends and the next
    // begins. The first failure stops the rest.
    bool written = writer.write_header({ndisks, nsubdirs, nfiles});
    for (count_t disk = 0; written && disk < ndisks; ++disk)
        written = writer.write(disk_table[disk]);
    for (count_t slot = 0; written && slot < nsubdirs; ++slot)
        written = writer.write(
            db_subdir{subdir_disk[slot], subdir_names[slot].view().substr(0, DB_LONGEST_PATH)});
    for (count_t index = 0; written && index < nfiles; ++index)
        written = writer.write(record_of(file_table[index]));
    // Records may still sit in the buffer, so a write error can come to light as late as this.
    return written && file.flush();
}

// Null when the new file is in place; otherwise what to tell the user.
const char* save_as(const std::string& bak_name) {
    file_replacement file;
    // Hooked around the opening alone, so that crit_read() can then tell a critical error from
    // another reason why the file did not open.
    crit_hook();
    const bool created = file.begin(db_name, bak_name);
    crit_unhook();
    if (!created)
        return crit_read() ? "Can't write, check disk for write protection"
                           : work_format("Unable to open file %s for output", db_name.c_str());

    prompt_strings({"\nSaving to file ", db_name, "..."});
    show_progress();
    if (!write_database(file.stream()))
        return "Error writing file";
    if (!file.finish())
        return file.permissions_refused() ? "Error writing file" : "Error closing file";

    // Through a link, the files are not where their DOS names say.
    const std::string old_name =
        file.through_link() ? dos_spelling(file.target()) : std::string(db_name.view());
    const std::string new_bak = file.through_link() ? dos_spelling(file.backup()) : bak_name;
    // Only done goes on to the report below and to the null that means success; the other results
    // become the message for the user.
    switch (file.commit()) {
    case file_replacement::result::backup_not_erased:
        return "Unable to erase old .BAK file, new file not saved";
    case file_replacement::result::backup_not_made:
        return work_format("Unable to rename %s as %s, new file not saved", old_name.c_str(),
                           new_bak.c_str());
    case file_replacement::result::not_replaced:
        return "Error writing file";
    case file_replacement::result::done:
        break;
    }
    if (file.makes_backup()) {
        newline();
        if (file.erases_backup())
            put_prompt("Erasing old .BAK file\n");
        prompt_strings({"Old file renamed ", new_bak, "\n"});
    }
    return nullptr;
}

bool ask_overwrite(std::string_view name) {
    prompt_strings({name, " already exists, OK to overwrite it (Y/N)? "});
    return yes_no(NO_DEFAULT);
}

// A .BAK file is not enough for a file that could not be loaded: the next save would erase that.
bool may_replace(const std::string& bak_name) {
    // Without a .BAK, an existing file is always asked about; with one, only if its load failed.
    // The .BAK has a question of its own, so two may come in a row, and refusing either stops the
    // save.
    if ((bak_name.empty() || load_failed(db_name)) && !ask_overwrite(db_name))
        return false;
    return !load_failed(bak_name) || ask_overwrite(bak_name);
}

} // namespace

void putdb() {
    below_used = true;
    if (no_disks())
        return;
    get_dirname(FOR_OUTPUT);
    if (esc_flag || name_has_blank(db_name.data()))
        return;
    // Tested before prefer_long_name() can change db_name. A name that ends in .BAK skips
    // Readychk(), as it is refused further down anyway.
    const bool named_bak =
        opt_bak_files && equal_ignoring_case(db_name, with_extension(db_name, ".BAK"));
    if (!named_bak && Readychk(db_name))
        return;

    // Has to come before the .BAK name is derived and the file is looked up, since both must go by
    // the name that is kept.
    prefer_long_name(db_name);
    std::string bak_name;
    if (opt_bak_files) {
        // From the long name: the alias NAME~1.BAK may well belong to an unrelated file.
        bak_name = with_extension(dos_long_name(db_name), ".BAK");
        // Also where a link leads to a file whose own name ends in .BAK.
        if (named_bak || dos_same_file(db_name, bak_name) ||
            dos_backs_up_itself(db_name, bak_name)) {
            hit_any_key("You don't really want to use .BAK as the file extension do you?");
            return;
        }
    }
    if (dos_exists(db_name) && !may_replace(bak_name)) {
        hit_any_key("Database not saved", MSG_QUIET);
        return;
    }

    if (const char* failure = save_as(bak_name)) {
        hit_any_key(failure);
        return;
    }
    // The file now holds what is in memory, so earlier failures no longer count. With backups on,
    // the next save replaces both files without asking, unless another load fails in between.
    set_load_failed(db_name, false);
    set_load_failed(bak_name, false);
    // The counts are the same as during the save, so this is the layout that was written.
    if (edition.has_extended_layout && chosen_layout() == db_layout::standard)
        put_prompt("\nSaved database is compatible with non-extended Morvalis\n");
    put_prompt("\nReady\n");
    db_dirty = false;
}
