/*
 * Runs one format's reader over one file and turns what it finds into catalog entries. run_reader
 * asks, opens the file and calls the format's walk, which reads through the reading object and
 * hands it members, comments or a picture's dimensions. The file's own entry must be the last in
 * file_table when run_reader starts, since its index is taken then as nfiles - 1. Failures travel
 * back through the walk as results, and run_reader adds a message only for READER_CORRUPTED.
 */
#include "catalog/readers/frame.h"

#include "catalog/model/settings.h"
#include "console/keyboard.h"
#include "console/lineio.h"
#include "console/messages.h"
#include "console/text.h"
#include "console/workbuf.h"

namespace {

std::size_t longest_comment_read() {
    return work_buf.size() - 1;
}

reader_result out_of_memory(const file_format& format) {
    if (format.memory == MEMORY_STOPS_INDEXING)
        stop_flag = true;
    hit_any_key(work_format("Out of memory in %s", format.routine));
    return READER_STOPPED;
}

reader_result test_memory(const file_format& format) {
    if (format.memory == MEMORY_LEFT_TO_WALK)
        return READER_DONE;
    return almost_out_of_memory(format.memory == MEMORY_STOPS_INDEXING) ? READER_STOPPED
                                                                        : READER_DONE;
}

} // namespace

reader_result run_reader(const file_format& format, std::string_view spec, std::string_view name,
                         int enabled) {
    if (ask_extract(name))
        return READER_SKIPPED;
    reading in{format, spec, name, enabled, open_infile(spec, name)};
    if (!in.file)
        return READER_CANNOT_OPEN;
    const reader_result result = format.walk(in);
    // The text comes from the reading and not from the format, because the walk may have replaced
    // it.
    if (result == READER_CORRUPTED) {
        fresh_line();
        prompt_strings({spec_directory(spec), name, in.complaint});
    }
    return result;
}

bool reading::wants_comments() {
    return opt_archive_comments;
}

byte_fields reading::read(std::size_t size) {
    std::string bytes(size, '\0');
    // Shrinks to the bytes obtained while the wanted size is kept, so whole() reveals a short
    // read.
    bytes.resize(file.read(bytes.data(), size));
    return {std::move(bytes), size};
}

byte_fields reading::read_at(std::int64_t position, std::size_t size) {
    if (position < 0 || fseek_fast(file, position - file.tell(), SEEK_CUR) != 0)
        return {"", size};
    return read(size);
}

byte_fields reading::read_comment(std::int64_t position, std::size_t length) {
    // A wanted size of 0 keeps whole() true, so a comment left out does not pass for a truncated
    // file.
    if (!wants_comments() || length == 0)
        return {"", 0};
    return read_at(position, std::min(length, longest_comment_read()));
}

reader_result reading::add_member(std::string_view member_name, dos_stamp stamp, std::uint64_t size,
                                  std::string_view comment) {
    if (!wants_members() || member_name.empty())
        return READER_DONE;
    if (check_file_slot())
        return READER_STOPPED;
    // A line end in a name would split the line of a listing or an export.
    std::string tidy(member_name);
    std::ranges::replace_if(
        tidy, [](char c) { return c == '\n' || c == '\r'; }, '_');

    // One past the last entry. set_comment below needs this same index, so it comes before
    // add_file_slot.
    filerec& member = file_table[nfiles];
    split_spec(tidy, member.name, member.ext);
    member.date = stamp.date;
    member.time = stamp.time;
    // Capped rather than wrapped: 5000000000 is kept as 4294967295.
    member.size = static_cast<std::uint32_t>(std::min<std::uint64_t>(size, UINT32_MAX));
    member.disk = ndisks | MEMBER_FLAG;
    member.subdir = entry;
    if (set_comment(nfiles, comment) != READER_DONE || add_file_slot())
        return READER_STOPPED;
    return test_memory(format);
}

reader_result reading::set_comment(count_t index, std::string_view text) {
    if (wants_comments() && store_comment(text, file_table[index]) != 0)
        return out_of_memory(format);
    return READER_DONE;
}

reader_result reading::set_picture(std::uint32_t width, std::uint32_t height,
                                   std::string_view details) {
    // 640, 480 and "x256" give "640x480x256".
    const std::string text = std::to_string(width) + 'x' + std::to_string(height).append(details);
    return file_table[entry].category.assign(text) ? test_memory(format) : out_of_memory(format);
}

bool ask_extract(std::string_view name) {
    if (!opt_query_extract)
        return false;
    prompt_strings({"Extract file/comment info from ", name, "? "});
    return !yes_no(DEFAULT_YES);
}

dos_stream open_infile(std::string_view spec, std::string_view name) {
    const std::string path = std::string(spec_directory(spec)).append(name);
    dos_stream file = open_shared(path, stream_mode::binary);
    if (!file)
        prompt_strings({"\vUnable to open ", path, "\n"});
    return file;
}

int store_comment(std::string_view text, filerec& entry) {
    std::string tidy(text.substr(0, longest_comment_read()));
    // Squeezing works in place and leaves the string's size alone, so c_str() measures the text
    // anew. Blanks are trimmed after the cut to max_comment, which may itself fall behind a blank.
    squeeze_ws(tidy.data());
    const std::string_view kept =
        without_trailing_blanks(std::string_view(tidy.c_str()).substr(0, max_comment));
    return kept.empty() || entry.comment.assign(kept) ? 0 : 1;
}

// Without a separator, npos + 1 wraps to 0 and the whole path is kept. "DOCS/" gives an empty
// name, which add_member passes over.
std::string last_component(std::string_view path, std::string_view separators) {
    return upper_case(path.substr(path.find_last_of(separators) + 1));
}

dos_stamp utc_stamp(std::int64_t seconds) {
    return pack_stamp(utc_time(seconds));
}

// 8 bits give "x256". The 64-bit one leaves room for 32 bits, and bits must stay below 64.
std::string colour_count(unsigned bits) {
    return 'x' + std::to_string(std::uint64_t{1} << bits);
}

// Takes three bytes per entry and ignores one or two left over; an empty palette counts as grey.
bool is_grey(std::string_view palette) {
    for (; palette.size() >= 3; palette.remove_prefix(3))
        if (palette[0] != palette[1] || palette[0] != palette[2])
            return false;
    return true;
}
