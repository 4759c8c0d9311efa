// Database files as the utilities pass through them, a record at a time. A failure is reported and
// ends the program.
#pragma once

#include "catalog/storage/dbrecords.h"
#include "utilities/frame.h"

// No count or index gets out of here that points outside its table.
class db_input {
public:
    // Reads and checks the header; false when the file cannot be opened.
    bool open(const path_name& name);

    db_layout layout() const { return reader_.layout(); }
    const db_counts& counts() const { return counts_; }
    // "2 disks, 3 subdirectories, 40 files"
    std::string describe() const;

    volrec next_disk();
    db_subdir next_subdir();
    const db_file& next_file();

    [[noreturn]] void read_error() const { refuse(utility->read_error); }

private:
    [[noreturn]] void refuse(const char* format) const;

    path_name name_;
    dos_stream stream_;
    db_reader reader_{stream_, db_reader::markers::all_but_blank};
    db_counts counts_;
    db_file file_;
};

// A file of its name stays as it is until commit.
class db_output {
public:
    // False when the file cannot be made.
    bool create(const path_name& name, db_layout layout);

    void write_header(const db_counts& counts);
    template <class Record> void write(const Record& record) {
        if (!writer_->write(record))
            write_error();
    }
    // For counts that are known only at the end.
    void patch_header(const db_counts& counts);

    void commit();
    // Both or neither.
    static void commit_both(db_output& first, db_output& second);

private:
    [[noreturn]] static void write_error() { give_up_on_files(utility->write_error); }
    void finish();

    file_replacement* file_ = nullptr;
    std::optional<db_writer> writer_;
};
