#include "catalog/storage/dbfile.h"

#include "catalog/model/settings.h"
#include "catalog/model/tables.h"
#include "catalog/model/version.h"
#include "catalog/storage/filenames.h"
#include "console/critical.h"
#include "console/editor.h"
#include "console/lineio.h"
#include "console/messages.h"
#include "console/workbuf.h"
#include "platform/ascii.h"
#include "platform/files.h"

#include <tuple>

namespace {

// A text too long for the reader, or with a line end in it, would make the rest of the file
// unreadable.
void append_text(std::string& record, std::string_view text, std::size_t longest) {
    const std::size_t start = record.size();
    record += text.substr(0, longest);
    for (char* c = &record[start]; *(c += std::strcspn(c, "\r\n"));)
        *c = ' ';
}

void append_line(std::string& record, std::string_view text, std::size_t longest) {
    append_text(record, text, longest);
    record += '\n';
}

void append_optional_line(std::string& record, const heap_text& text, std::size_t longest) {
    record += text ? DB_TEXT_FOLLOWS : DB_NO_TEXT;
    if (text)
        append_line(record, text.view(), longest);
}

template <std::size_t N> void append_name(std::string& record, const fixed_text<N>& name) {
    record += name.view();
    record.append(N + 1 - name.view().size(), '\0');
}

void append_disk(std::string& record, count_t index) {
    const volrec& disk = disk_table[index];
    append_text(record, make_disk_name(disk.name), LABEL_LENGTH);
    append_le32(record, disk.total);
    append_le32(record, disk.free);
    append_le16(record, disk.files);
    append_le16(record, disk.subdirs);
    append_le16(record, disk.indexed);
    record += disk.bootable;
}

void append_subdir(std::string& record, count_t slot) {
    append_le16(record, subdir_disk[slot]);
    append_line(record, subdir_names[slot].view(), DB_LONGEST_PATH);
}

void append_file(std::string& record, count_t index) {
    const filerec& entry = file_table[index];
    append_name(record, entry.name);
    append_name(record, entry.ext);
    append_le16(record, entry.date);
    append_le16(record, entry.time);
    append_le32(record, entry.size);
    append_le16(record, entry.disk_index() | (entry.is_member() ? DB_MEMBER_FLAG : 0));
    append_le16(record, entry.subdir);
    append_optional_line(record, entry.comment, LONGEST_COMMENT);
    append_optional_line(record, entry.category, DB_LONGEST_CATEGORY);
}

bool write_records(dos_stream& file, count_t count, void (*append)(std::string&, count_t)) {
    std::string record;
    for (count_t index = 0; index < count; ++index) {
        record.clear();
        append(record, index);
        if (!file.write(record))
            return false;
    }
    return true;
}

bool write_database(dos_stream& file) {
    // The stream's own small buffer will do when memory is short.
    std::ignore = file.set_buffer_size(DB_BUFFER_SIZE);
    return put_line(DB_SIGNATURE, file) == 0 && put_line(PROGRAM_VERSION, file) == 0 &&
           put_word(file, static_cast<word>(ndisks)) &&
           put_word(file, static_cast<word>(nsubdirs)) &&
           put_word(file, static_cast<word>(nfiles)) && write_records(file, ndisks, append_disk) &&
           write_records(file, nsubdirs, append_subdir) &&
           write_records(file, nfiles, append_file) && file.flush();
}

// Null when the new file is in place; otherwise what to tell the user.
const char* save_as(const std::string& bak_name) {
    file_replacement file;
    crit_hook();
    const bool created = file.begin(db_name, bak_name);
    crit_unhook();
    if (!created)
        return crit_code ? "Can't write, check disk for write protection"
                         : work_format("Unable to open file %s for output", db_name.c_str());

    prompt_strings({"\nSaving to file ", db_name, "..."});
    show_progress();
    if (!write_database(file.stream()))
        return "Error writing file";
    if (!file.finish())
        return "Error closing file";

    switch (file.commit()) {
    case file_replacement::result::backup_not_erased:
        return "Unable to erase old .BAK file, new file not saved";
    case file_replacement::result::backup_not_made:
        return work_format("Unable to rename %s as %s, new file not saved", db_name.c_str(),
                           bak_name.c_str());
    case file_replacement::result::not_replaced:
        return "Error writing file";
    case file_replacement::result::done:
        break;
    }
    if (file.makes_backup()) {
        newline();
        if (file.erases_backup())
            put_prompt("Erasing old .BAK file\n");
        prompt_strings({"Old file renamed ", bak_name, "\n"});
    }
    return nullptr;
}

} // namespace

void putdb() {
    below_used = true;
    if (no_disks())
        return;
    get_dirname(FOR_OUTPUT);
    if (esc_flag || name_has_blank(db_name.data()))
        return;
    const bool named_bak =
        opt_bak_files && equal_ignoring_case(db_name, with_extension(db_name, ".BAK"));
    if (!named_bak && Readychk(db_name))
        return;

    prefer_long_name(db_name);
    std::string bak_name;
    if (opt_bak_files) {
        // From the long name: the alias NAME~1.BAK may well belong to an unrelated file.
        bak_name = with_extension(dos_long_name(db_name), ".BAK");
        if (named_bak || dos_same_file(db_name, bak_name)) {
            hit_any_key("You don't really want to use .BAK as the file extension do you?");
            return;
        }
    } else if (dos_exists(db_name)) {
        prompt_strings({db_name, " already exists, OK to overwrite it (Y/N)? "});
        if (!yes_no(NO_DEFAULT)) {
            hit_any_key("Database not saved", MSG_QUIET);
            return;
        }
    }

    if (const char* failure = save_as(bak_name)) {
        hit_any_key(failure);
        return;
    }
    put_prompt("\nReady\n");
    db_dirty = false;
}
