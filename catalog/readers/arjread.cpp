// ARJ archives: a main header, then a header for each member, followed by its data.
#include "catalog/readers/frame.h"

#include "catalog/readers/crc32.h"

#include <optional>

namespace {

// The lead gives the size of the basic header, 0 at the end of the archive. After the basic header
// come its CRC and the extended headers, each a size, that many bytes and a CRC.
constexpr std::string_view SIGNATURE = "\x60\xEA";
constexpr std::size_t LEAD_SIZE = 4;
enum lead_field { LEAD_HEADER_SIZE = 2 };
constexpr std::size_t CRC_SIZE = 4;

// The fixed part is followed by the path and the comment, each ended by a zero.
enum header_field {
    HEADER_FIXED_SIZE = 0,
    HEADER_HOST = 3,
    HEADER_FLAGS = 4,
    HEADER_FILE_TYPE = 6,
    HEADER_TIME = 8,
    HEADER_DATE = 10,
    HEADER_PACKED_SIZE = 12,
    HEADER_FILE_SIZE = 16,
    HEADER_NAME_POSITION = 24,
    HEADER_PIECE_POSITION = 30,
};
constexpr std::size_t SMALLEST_FIXED_PART = 26;
constexpr std::size_t FIXED_PART_OF_PIECE = 34;
enum header_flag { FLAG_CONTINUES = 0x04, FLAG_CONTINUED = 0x08 };
// Directories, volume labels and chapter marks have higher types.
constexpr int TYPE_TEXT_FILE = 1;
constexpr int HOST_UNIX = 2;

constexpr std::size_t SEARCH_LIMIT = 25000;
constexpr std::size_t LARGEST_HEADER = 2600;

std::string_view path_of(const byte_fields& header) {
    return header.text(header.u8(HEADER_FIXED_SIZE));
}

std::string_view comment_of(const byte_fields& header) {
    return header.text(header.u8(HEADER_FIXED_SIZE) + path_of(header).size() + 1);
}

// The CRC tells the main header from the same two bytes in the extraction code. -1 for none.
std::int64_t find_main_header(reading& in) {
    const byte_fields code = in.read_at(0, SEARCH_LIMIT + LEAD_SIZE + LARGEST_HEADER + CRC_SIZE);
    for (std::size_t at = 0; (at = code.bytes().find(SIGNATURE, at)) < SEARCH_LIMIT; ++at) {
        const std::size_t size = code.le16(at + LEAD_HEADER_SIZE);
        if (size >= SMALLEST_FIXED_PART && size <= LARGEST_HEADER &&
            crc32_of(code.bytes(at + LEAD_SIZE, size)) == code.le32(at + LEAD_SIZE + size))
            return static_cast<std::int64_t>(at);
    }
    return -1;
}

// Empty at the end of the archive, none for a damaged one.
std::optional<byte_fields> read_basic_header(reading& in, std::int64_t position) {
    const byte_fields lead = in.read_at(position, LEAD_SIZE);
    if (!lead.whole() || !lead.holds(0, SIGNATURE))
        return {};
    byte_fields header = in.read(lead.le16(LEAD_HEADER_SIZE));
    const std::size_t fixed = header.u8(HEADER_FIXED_SIZE);
    if (!header.whole() ||
        (header.size() != 0 && (fixed < SMALLEST_FIXED_PART || fixed > header.size())))
        return {};
    return header;
}

// From the end of a basic header. Where the file ends first, the next header is found missing.
std::int64_t end_of_extended_headers(reading& in) {
    std::int64_t position = in.file.tell() + CRC_SIZE;
    while (const std::size_t size = in.read_at(position, sizeof(word)).le16(0))
        position += sizeof(word) + size + CRC_SIZE;
    return position + sizeof(word);
}

reader_result add_member(reading& in, const byte_fields& header) {
    // A member that is split over volumes is catalogued with its last piece.
    const int flags = header.u8(HEADER_FLAGS);
    if (header.u8(HEADER_FILE_TYPE) > TYPE_TEXT_FILE || (flags & FLAG_CONTINUES))
        return READER_DONE;
    std::uint64_t size = header.le32(HEADER_FILE_SIZE);
    if ((flags & FLAG_CONTINUED) && header.u8(HEADER_FIXED_SIZE) >= FIXED_PART_OF_PIECE)
        size += header.le32(HEADER_PIECE_POSITION);

    const dos_stamp stamp = header.u8(HEADER_HOST) == HOST_UNIX
                                ? utc_stamp(header.le32(HEADER_TIME))
                                : dos_stamp{header.le16(HEADER_DATE), header.le16(HEADER_TIME)};
    const std::string_view path = path_of(header);
    const std::size_t name_at = header.le16(HEADER_NAME_POSITION);
    return in.add_member(last_component(path.substr(name_at < path.size() ? name_at : 0), "/"),
                         stamp, size, comment_of(header));
}

reader_result read_arj(reading& in) {
    const std::int64_t start = in.self_extracting() ? find_main_header(in) : 0;
    if (start < 0)
        return READER_OTHER_FORMAT;
    auto header = read_basic_header(in, start);
    if (!header || header->size() == 0)
        return READER_CORRUPTED;

    reader_result result = in.set_comment(in.entry, comment_of(*header));
    for (std::uint32_t data_size = 0; result == READER_DONE && in.wants_members();) {
        header = read_basic_header(in, end_of_extended_headers(in) + data_size);
        if (!header)
            return READER_CORRUPTED;
        if (header->size() == 0)
            break;
        data_size = header->le32(HEADER_PACKED_SIZE);
        result = add_member(in, *header);
    }
    return result;
}

} // namespace

reader_result arjadd(std::string_view spec, std::string_view name, int enabled) {
    // The row "A??" also offers ASM and AVI files.
    const file_ext& ext = file_table[nfiles - 1].ext;
    if (!ext.view().starts_with('E') && !is_arj_extension(ext))
        return READER_OTHER_FORMAT;
    // Here the directory walk's own test of memory ends the indexing.
    return run_reader(
        {"arjadd", " is corrupted or not an ARJ archive\n", read_arj, MEMORY_STOPS_READER}, spec,
        name, enabled);
}
