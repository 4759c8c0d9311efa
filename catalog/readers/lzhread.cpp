// LZH archives: a chain of headers of level 0, 1 or 2, each followed by its data, then a zero byte.
#include "catalog/readers/frame.h"

#include <optional>

namespace {

enum header_field {
    HEADER_SIZE = 0, // levels 0 and 1: a byte, which leaves out the first two; level 2: a word
    HEADER_METHOD = 2,
    HEADER_PACKED_SIZE = 7, // level 1 counts its extended headers in this
    HEADER_FILE_SIZE = 11,
    HEADER_TIME = 15, // level 2: seconds since 1970
    HEADER_DATE = 17,
    HEADER_LEVEL = 20,
    HEADER_PATH_LENGTH = 21, // not at level 2
    HEADER_PATH = 22,
};
constexpr std::size_t LEVEL_2_FIXED_SIZE = 26;
constexpr int HIGHEST_LEVEL = 2;
// Symbolic links have this method too.
constexpr std::string_view METHOD_DIRECTORY = "-lhd-";
// Which one an archive uses depends on the system that made it.
constexpr std::string_view SEPARATORS = "\\/\xFF";

// An extended header is a type, data, and the size of the next one, 0 after the last. The size of
// the first ends the fixed header.
constexpr std::size_t EXTENDED_OVERHEAD = 3;
enum extended_field { EXTENDED_TYPE = 0, EXTENDED_DATA = 1 };
constexpr int TYPE_FILE_NAME = 1;

constexpr std::size_t SEARCH_LIMIT = 4000;

// -1 for none.
std::int64_t find_first_header(reading& in) {
    const byte_fields code = in.read_at(0, SEARCH_LIMIT + METHOD_DIRECTORY.size());
    for (std::size_t at = HEADER_METHOD; (at = code.bytes().find("-lh", at)) < SEARCH_LIMIT; ++at)
        if (code.u8(at + 4) == '-')
            return static_cast<std::int64_t>(at - HEADER_METHOD);
    return -1;
}

// The name among the extended headers that start at the read position, else the given one. None
// when they are cut short. Those that pass `end` are not looked at.
std::optional<std::string> extended_name(reading& in, std::size_t size, std::int64_t end,
                                         std::string_view otherwise) {
    while (size >= EXTENDED_OVERHEAD && in.file.tell() + std::int64_t(size) <= end) {
        const byte_fields extended = in.read(size);
        if (!extended.whole())
            return {};
        if (extended.u8(EXTENDED_TYPE) == TYPE_FILE_NAME)
            return std::string(extended.text(EXTENDED_DATA, size - EXTENDED_OVERHEAD));
        size = extended.le16(size - sizeof(word));
    }
    return std::string(otherwise);
}

// Moves `position` on to the next header.
reader_result read_member(reading& in, const byte_fields& lead, std::int64_t& position) {
    const int level = lead.u8(HEADER_LEVEL);
    // By the stored size and not by the fields: archivers add bytes of their own after them.
    const std::size_t size = level == 2 ? lead.le16(HEADER_SIZE) : lead.u8(HEADER_SIZE) + 2;
    const std::size_t path_length = level == 2 ? 0 : lead.u8(HEADER_PATH_LENGTH);
    const std::size_t fixed_size = level == 2 ? LEVEL_2_FIXED_SIZE : size;
    const byte_fields header = in.read_at(position, fixed_size);
    if (!header.whole() || size < fixed_size || size < HEADER_PATH + path_length)
        return READER_CORRUPTED;
    position += std::int64_t(size) + header.le32(HEADER_PACKED_SIZE);

    const auto path = extended_name(in, level == 0 ? 0 : header.le16(fixed_size - sizeof(word)),
                                    position, header.text(HEADER_PATH, path_length));
    if (!path)
        return READER_CORRUPTED;
    if (header.holds(HEADER_METHOD, METHOD_DIRECTORY))
        return READER_DONE;
    const dos_stamp stamp = level == 2
                                ? utc_stamp(header.le32(HEADER_TIME))
                                : dos_stamp{header.le16(HEADER_DATE), header.le16(HEADER_TIME)};
    return in.add_member(last_component(*path, SEPARATORS), stamp, header.le32(HEADER_FILE_SIZE));
}

reader_result read_lzh(reading& in) {
    std::int64_t position = in.self_extracting() ? find_first_header(in) : 0;
    if (position < 0)
        return READER_OTHER_FORMAT;
    reader_result result = READER_DONE;
    while (result == READER_DONE) {
        const byte_fields lead = in.read_at(position, HEADER_PATH);
        if (lead.size() != 0 && lead.u8(HEADER_SIZE) == 0)
            break;
        if (!lead.whole())
            return READER_CORRUPTED;
        if (lead.u8(HEADER_LEVEL) > HIGHEST_LEVEL) {
            in.complaint = " header format not recognized or not an LZH archive\n";
            return READER_CORRUPTED;
        }
        result = read_member(in, lead, position);
    }
    return result;
}

} // namespace

reader_result lzhadd(std::string_view spec, std::string_view name, int) {
    return run_reader(
        {"lzhadd", " is corrupted or not an LZH archive\n", read_lzh, MEMORY_LEFT_TO_WALK}, spec,
        name, READ_ALL);
}
