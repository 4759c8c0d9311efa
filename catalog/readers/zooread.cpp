// ZOO archives: a header that points at a linked list of directory entries.
#include "catalog/readers/frame.h"

#include "platform/ascii.h"

#include <unordered_set>

namespace {

// The same tag stands in the archive header and in each directory entry, so it also shows whether
// a link led to a real entry.
constexpr std::uint32_t TAG = 0xFDC4A7DC;

constexpr std::size_t HEADER_SIZE = 43;
enum header_field {
    HEADER_TAG = 20,
    HEADER_FIRST_ENTRY = 24,
    HEADER_COMMENT_POSITION = 35,
    HEADER_COMMENT_LENGTH = 39,
};
// The header of the first releases is shorter, and their first entry lies where the comment fields
// would be.
constexpr std::uint32_t END_OF_COMMENT_FIELDS = 42;

constexpr std::size_t ENTRY_SIZE = 51;
enum entry_field {
    ENTRY_TAG = 0,
    ENTRY_NEXT = 6,
    ENTRY_DATA_POSITION = 10, // 0 in the entry that ends the list
    ENTRY_DATE = 14,
    ENTRY_TIME = 16,
    ENTRY_FILE_SIZE = 20,
    ENTRY_DELETED = 30,
    ENTRY_COMMENT_POSITION = 32,
    ENTRY_COMMENT_LENGTH = 36,
    ENTRY_NAME = 38,
};

reader_result read_archive_comment(reading& in, const byte_fields& header) {
    // A first entry at position 34, say, would overlap the comment fields, and its bytes would be
    // taken for a position and a length. Such an archive simply has no comment, and its members
    // are still read.
    if (header.le32(HEADER_FIRST_ENTRY) < END_OF_COMMENT_FIELDS)
        return READER_DONE;
    const byte_fields comment =
        in.read_comment(header.le32(HEADER_COMMENT_POSITION), header.le16(HEADER_COMMENT_LENGTH));
    return comment.whole() ? in.set_comment(in.entry, comment.bytes()) : READER_CORRUPTED;
}

// Reading the comment moves the file position. That does no harm, because read_zoo fetches each
// entry by its absolute position.
reader_result read_member(reading& in, const byte_fields& entry) {
    const byte_fields comment =
        in.read_comment(entry.le32(ENTRY_COMMENT_POSITION), entry.le16(ENTRY_COMMENT_LENGTH));
    if (!comment.whole())
        return READER_CORRUPTED;
    return in.add_member(upper_case(entry.text(ENTRY_NAME)),
                         {entry.le16(ENTRY_DATE), entry.le16(ENTRY_TIME)},
                         entry.le32(ENTRY_FILE_SIZE), comment.bytes());
}

reader_result read_zoo(reading& in) {
    const byte_fields header = in.read(HEADER_SIZE);
    if (!header.whole() || header.le32(HEADER_TAG) != TAG)
        return READER_CORRUPTED;

    // A failure here keeps the loop below from starting, so no members are added.
    reader_result result = read_archive_comment(in, header);
    // The links come from the file and may form a ring. An entry at 100 whose next link is 100
    // again would otherwise be read forever; the second insert fails and ends the walk.
    std::unordered_set<std::uint32_t> visited;
    for (std::uint32_t position = header.le32(HEADER_FIRST_ENTRY); result == READER_DONE;) {
        const byte_fields entry = in.read_at(position, ENTRY_SIZE);
        if (!entry.whole() || entry.le32(ENTRY_TAG) != TAG || !visited.insert(position).second)
            return READER_CORRUPTED;
        // Tested before the entry is used, so that the closing entry is not added as a member.
        if (entry.le32(ENTRY_DATA_POSITION) == 0)
            break;
        // A deleted member is passed over, but its link is still followed to those behind it.
        if (!entry.u8(ENTRY_DELETED) && in.wants_members())
            result = read_member(in, entry);
        position = entry.le32(ENTRY_NEXT);
    }
    return result;
}

} // namespace

reader_result zooadd(std::string_view spec, std::string_view name, int enabled) {
    return run_reader({"zooadd", " is corrupted or not a ZOO archive\n", read_zoo}, spec, name,
                      enabled);
}
