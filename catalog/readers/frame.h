// What all readers do alike: asking, opening, storing what they find, and reporting trouble.
#pragma once

#include "catalog/readers/fields.h"
#include "catalog/readers/readers.h"

struct reading;

// What a reader does about free memory after each member.
enum memory_test {
    MEMORY_STOPS_INDEXING, // a shortage ends the indexing here
    MEMORY_STOPS_READER,   // a shortage ends the reader; the walk's own test ends the indexing
    MEMORY_LEFT_TO_WALK,   // no test: the walk's own after each directory entry applies
};

struct file_format {
    const char* routine;   // for "Out of memory in"
    const char* complaint; // follows the path of a corrupted file
    reader_result (*walk)(reading& in);
    memory_test memory = MEMORY_STOPS_INDEXING;
};

reader_result run_reader(const file_format& format, std::string_view spec, std::string_view name,
                         int enabled);

// One file while a reader looks into it.
struct reading {
    const file_format& format;
    const std::string_view spec;
    const std::string_view name;
    const int enabled;
    dos_stream file;
    const count_t entry = nfiles - 1; // the file's own
    // A reader that knows better what is wrong puts its own text here.
    const char* complaint = format.complaint;

    bool self_extracting() const { return file_table[entry].ext.view().starts_with('E'); }
    bool wants_members() const { return enabled != READ_COMMENTS_ONLY; }
    static bool wants_comments();

    // A position outside the file shows as a short read.
    byte_fields read(std::size_t size);
    byte_fields read_at(std::int64_t position, std::size_t size);
    // As much of a comment as could be stored; nothing while comments are not wanted.
    byte_fields read_comment(std::int64_t position, std::size_t length);

    // After any result of these but READER_DONE, the reader is to return it. An empty name, which
    // is what a directory has, gives no member.
    reader_result add_member(std::string_view member_name, dos_stamp stamp, std::uint64_t size,
                             std::string_view comment = {});
    reader_result set_comment(count_t index, std::string_view text);
    // A picture's dimensions, followed by the details, become its category.
    reader_result set_picture(std::uint32_t width, std::uint32_t height, std::string_view details);
};

// True when the user does not want this file looked into.
bool ask_extract(std::string_view name);
// Says so when the file cannot be opened.
dos_stream open_infile(std::string_view spec, std::string_view name);
// Tidies the text and makes it the entry's comment, unless nothing is left. 1 when memory is short,
// else 0.
int store_comment(std::string_view text, filerec& entry);

// What follows the last of the separators in a stored path, in upper case.
std::string last_component(std::string_view path, std::string_view separators);
// For a count of seconds since 1970.
dos_stamp utc_stamp(std::int64_t seconds);

constexpr const char* MONOCHROME = ", monochrome";
// "x" and the number of colours that so many bits give.
std::string colour_count(unsigned bits);
// Whether red, green and blue are equal in every entry.
bool is_grey(std::string_view palette);
