/*
 * Reads and writes database files and ends the program on a failure, except that open and create
 * return false for a name that cannot be opened or made. On the input side open comes first, since
 * the counts it reads are the bounds for the indexes in later records. On the output side the
 * order is create, write_header, the records, patch_header where needed, and commit.
 */
#include "utilities/dbstreams.h"

#include "console/workbuf.h"
#include "platform/files.h"

namespace {

void give_buffer(dos_stream& stream) {
    if (!stream.set_buffer_size(DB_BUFFER_SIZE))
        give_up(utility->no_file_buffer);
}

} // namespace

bool db_input::open(const path_name& name) {
    // Set first, because refuse and read_error put it into their messages.
    name_ = name;
    stream_ = dos_open_named(name, stream_mode::binary);
    if (!stream_)
        return false;
    give_buffer(stream_);

    const db_reader::signature signature = reader_.read_signature();
    if (signature == db_reader::signature::unknown)
        refuse(utility->not_a_database);
    if (signature == db_reader::signature::cut_short || !reader_.read_version())
        read_error();
    if (reader_.is_release_1()) {
        if (!utility->bad_version)
            refuse(utility->release_1);
        // refuse does not return, so the first of the two messages has to go through report.
        report(work_format(utility->release_1, name_.c_str()), utility->failure_flags);
        refuse(utility->bad_version);
    }
    if (!reader_.read(counts_) || !reader_.has_room_for(counts_))
        read_error();
    return true;
}

void db_input::refuse(const char* format) const {
    give_up_on_files(work_format(format, name_.c_str()));
}

std::string db_input::describe() const {
    return work_format("%u disks, %u subdirectories, %u files", counts_.disks, counts_.subdirs,
                       counts_.files);
}

volrec db_input::next_disk() {
    volrec disk;
    if (!reader_.read(disk))
        read_error();
    return disk;
}

db_subdir db_input::next_subdir() {
    db_subdir subdir;
    // The root says disk 0 even where there are no disks.
    if (!reader_.read(subdir) || (subdir.disk != 0 && subdir.disk >= counts_.disks))
        read_error();
    return subdir;
}

const db_file& db_input::next_file() {
    // A member's subdir is an index into the files, any other entry's into the subdirectories:
    // with 3 files and 2 subdirectories, 2 passes only for a member. The result refers to file_,
    // which the next call overwrites.
    if (!reader_.read(file_) || file_.disk >= counts_.disks ||
        file_.subdir >= (file_.member ? counts_.files : counts_.subdirs))
        read_error();
    return file_;
}

bool db_output::create(const path_name& name, db_layout layout) {
    // List elements do not move, so the pointer stays good when another output is added.
    file_ = &output_files.emplace_back();
    if (!file_->begin(name))
        return false;
    give_buffer(file_->stream());
    writer_.emplace(file_->stream(), layout);
    return true;
}

void db_output::write_header(const db_counts& counts) {
    if (!writer_->write_header(counts))
        write_error();
}

void db_output::patch_header(const db_counts& counts) {
    // Flushing first lets a failure to write the records be told as a write error, not as a seek
    // error. No record may follow this call, as it leaves the stream just behind the header.
    if (!file_->stream().flush())
        write_error();
    if (!file_->stream().rewind()) {
        if (utility->seek_error_in_place)
            write_in_place(utility->seek_error);
        else
            report(utility->seek_error, MSG_NOTICE);
        write_error();
    }
    write_header(counts);
}

void db_output::finish() {
    if (!file_->stream().flush())
        write_error();
    if (!file_->finish())
        give_up_on_files(file_->permissions_refused() ? utility->write_error
                                                      : utility->close_error);
}

void db_output::commit() {
    finish();
    if (file_->commit() != file_replacement::result::done)
        write_error();
}

void db_output::commit_both(db_output& first, db_output& second) {
    // Both are complete before either takes its place, so a late failure of the second leaves both
    // old files.
    first.finish();
    second.finish();
    if (!first.file_->commit_with(*second.file_))
        write_error();
}
