/*
 * Turns database records into bytes and back, in two layouts that differ in signature line, count
 * width and member bit. A db_reader learns its layout in read_signature() and its release in
 * read_version(), so these come first, then counts, disks, subdirectories and files in file order.
 * The texts it hands out point into its own line buffers, which later reads overwrite. A db_writer
 * is told its layout, gathers a record in record_ and sends it to the stream in one piece with
 * end_record().
 */
#include "catalog/storage/dbrecords.h"

#include "catalog/model/version.h"
#include "console/lineio.h"

namespace {

struct layout_traits {
    std::string_view signature_line;
    std::size_t count_size;
    count_t member_flag;
};

// Both signature lines are 9 bytes long, and read_signature() relies on that: it reads by the
// length of the standard one before it knows the layout.
constexpr layout_traits STANDARD = {"MORVALIS\n", 2, 0x8000};
constexpr layout_traits EXTENDED = {"MORVBULK\n", 4, 0x80000000};

const layout_traits& traits(db_layout layout) {
    return layout == db_layout::standard ? STANDARD : EXTENDED;
}

constexpr std::size_t LONGEST_VERSION = 6;
constexpr char TEXT_FOLLOWS = 'C';
constexpr char NO_TEXT = ' ';

// The parts that are the same in both layouts.
constexpr std::size_t DISK_SPACE_SIZE = 8;
constexpr std::size_t DISK_TAIL_SIZE = 5;
enum file_offset { NAME = 0, EXT = 9, DATE = 13, TIME = 15, SIZE = 17, FILE_HEAD_SIZE = 21 };

count_t count_at(const char* bytes, db_layout layout) {
    return layout == db_layout::standard ? le16(bytes) : le32(bytes);
}

// For a figure that only informs, the nearest that fits is better than its low half.
count_t at_most_a_word(count_t figure) {
    return std::min<count_t>(figure, UINT16_MAX);
}

// A line end inside a text would make the rest of the file unreadable.
void append_one_line(std::string& record, std::string_view text) {
    // A CR or LF becomes a blank and the length stays the same, so "a\r\nb" is stored as "a  b".
    // Starting at the old end spares the line feeds that the record already has.
    const std::size_t start = record.size();
    record += text;
    for (char* c = &record[start]; *(c += std::strcspn(c, "\r\n"));)
        *c = ' ';
}

} // namespace

db_layout layout_for(const db_counts& counts) {
    // 16383 files still give the standard layout, 16384 the extended one. Standard indexes thus
    // stay below 0x4000, well clear of the member bit 0x8000.
    return std::max({counts.disks, counts.subdirs, counts.files}) <= DB_STANDARD_MOST
               ? db_layout::standard
               : db_layout::extended;
}

db_reader::signature db_reader::read_signature() {
    const std::size_t size = STANDARD.signature_line.size();
    const std::string_view line(first_line_.data(), stream_.read_line(first_line_.data(), size));
    // A short line that has its line feed is a whole line, only not a signature, and comes out as
    // unknown below. Without one, the reading ended too early to tell.
    if (line.size() < size && !line.ends_with('\n'))
        return signature::cut_short;
    layout_ = line == EXTENDED.signature_line ? db_layout::extended : db_layout::standard;
    return line == traits(layout_).signature_line ? signature::known : signature::unknown;
}

bool db_reader::read_version() {
    const char* version = get_line(first_line_.data(), LONGEST_VERSION + 1, stream_);
    release_1_ = version && version[0] == '1';
    return version != nullptr;
}

bool db_reader::get_count(count_t& count) {
    char bytes[sizeof count];
    const std::size_t size = traits(layout_).count_size;
    if (stream_.read(bytes, size) != size)
        return false;
    count = count_at(bytes, layout_);
    // A stored NO_INDEX counts as a failed read, be it a header count, a disk's file count or a
    // subdirectory's disk.
    return count != NO_INDEX;
}

bool db_reader::get_text(line_buffer& buffer, std::string_view& text) {
    const std::size_t size = stream_.read_line(buffer.data(), buffer.size());
    // A full buffer without a line feed holds a text of more than 1535 characters; a shorter one
    // means the file broke off. Testing the size first keeps the index from going below zero.
    if (size == 0 || buffer[size - 1] != '\n')
        return false;
    buffer[size - 1] = '\0';
    text = buffer.data();
    return true;
}

bool db_reader::get_optional_text(line_buffer& buffer, std::optional<std::string_view>& text) {
    const int marker = stream_.get();
    if (marker == EOF)
        return false;
    // After a marker such as 'X', only_c expects no text while all_but_blank reads a line. EOF is
    // ruled out above because it is not a blank either.
    const bool follows = markers_ == markers::only_c ? marker == TEXT_FOLLOWS : marker != NO_TEXT;
    return !follows || get_text(buffer, text.emplace());
}

bool db_reader::read(db_counts& counts) {
    if (!get_count(counts.disks) || !get_count(counts.subdirs) || !get_count(counts.files))
        return false;
    // The top bit of an index is a flag. There is always a root, and nothing else without a disk to
    // hold it.
    return std::max({counts.disks, counts.subdirs, counts.files}) < MEMBER_FLAG &&
           counts.subdirs > 0 && (counts.disks > 0 || (counts.subdirs == 1 && counts.files == 0));
}

bool db_reader::has_room_for(const db_counts& counts) const {
    // These are the smallest sizes: an empty name, an empty path and no comment. They come to 16,
    // 3 and 26 bytes in the standard layout and 18, 5 and 30 in the extended one, so 100 standard
    // files need at least 2600 bytes. The category marker is left out, as release 1 has none. The
    // sums are done in 64 bits because large counts would overflow 32.
    const std::int64_t count = traits(layout_).count_size;
    const std::int64_t disk = 1 + DISK_SPACE_SIZE + count + DISK_TAIL_SIZE;
    const std::int64_t subdir = count + 1;
    const std::int64_t file = FILE_HEAD_SIZE + 2 * count + 1;
    return counts.disks * disk + counts.subdirs * subdir + counts.files * file <=
           stream_.length() - stream_.tell();
}

bool db_reader::read(volrec& disk) {
    // A name shorter than LABEL_LENGTH ends in a line feed, which is read here and cut off below.
    // A name of full length has none, and the numbers follow it directly.
    const std::string_view name(first_line_.data(),
                                stream_.read_line(first_line_.data(), LABEL_LENGTH));
    char space[DISK_SPACE_SIZE];
    char tail[DISK_TAIL_SIZE];
    count_t files = 0;
    if (stream_.read(space, sizeof space) != sizeof space || !get_count(files) ||
        stream_.read(tail, sizeof tail) != sizeof tail)
        return false;
    disk = {.name = make_disk_name(name.substr(0, name.find('\n'))),
            .total = le32(space),
            .free = le32(space + 4),
            .files = files,
            .subdirs = le16(tail),
            .indexed = le16(tail + 2),
            .bootable = tail[4]};
    return true;
}

bool db_reader::read(db_subdir& subdir) {
    return get_count(subdir.disk) && get_text(first_line_, subdir.path);
}

bool db_reader::read(db_file& file) {
    const layout_traits& format = traits(layout_);
    char bytes[FILE_HEAD_SIZE + 2 * sizeof(count_t)];
    const std::size_t size = FILE_HEAD_SIZE + 2 * format.count_size;
    if (stream_.read(bytes, size) != size)
        return false;
    // Clears what an earlier record left in the caller's variable: the optional texts, which a
    // blank marker does not touch, and the ends of name and extension, of which only the capacity
    // is copied.
    file = {};
    std::memcpy(file.name.data(), bytes + NAME, file_name::capacity);
    std::memcpy(file.ext.data(), bytes + EXT, file_ext::capacity);
    file.date = le16(bytes + DATE);
    file.time = le16(bytes + TIME);
    file.size = le32(bytes + SIZE);
    // The disk number and the member bit share one count: 0x8003 in the standard layout is a
    // member on disk 3.
    const count_t disk = count_at(bytes + FILE_HEAD_SIZE, layout_);
    file.member = disk & format.member_flag;
    file.disk = disk & ~format.member_flag;
    file.subdir = count_at(bytes + FILE_HEAD_SIZE + format.count_size, layout_);
    // The two texts need a buffer each, since both views must still hold when the caller gets the
    // record.
    return get_optional_text(first_line_, file.comment) &&
           (release_1_ || get_optional_text(second_line_, file.category));
}

void db_writer::put_count(count_t count) {
    if (layout_ == db_layout::standard)
        append_le16(record_, count);
    else
        append_le32(record_, count);
}

void db_writer::put_text(std::string_view text) {
    // Cut to 1535 characters, a line with its line feed just fills the reader's buffer of 1536.
    append_one_line(record_, text.substr(0, DB_LONGEST_LINE));
    record_ += '\n';
}

void db_writer::put_optional_text(std::optional<std::string_view> text) {
    record_ += text ? TEXT_FOLLOWS : NO_TEXT;
    if (text)
        put_text(*text);
}

bool db_writer::end_record() {
    const bool written = stream_.write(record_);
    // Cleared after a failed write too, so that the next record does not begin with the bytes of
    // this one.
    record_.clear();
    return written;
}

bool db_writer::write_header(const db_counts& counts) {
    record_ += traits(layout_).signature_line;
    put_text(PROGRAM_VERSION);
    put_count(counts.disks);
    put_count(counts.subdirs);
    put_count(counts.files);
    return end_record();
}

bool db_writer::write(const volrec& disk) {
    // No line feed is added to the name: the reader counts off LABEL_LENGTH bytes instead.
    append_one_line(record_, make_disk_name(disk.name));
    append_le32(record_, disk.total);
    append_le32(record_, disk.free);
    // In a 16-bit field, 70000 files are stored as 65535, where the low half would say 4464. The
    // subdirectory figure below has 16 bits in both layouts and is always capped.
    put_count(layout_ == db_layout::standard ? at_most_a_word(disk.files) : disk.files);
    append_le16(record_, at_most_a_word(disk.subdirs));
    append_le16(record_, disk.indexed);
    record_ += disk.bootable;
    return end_record();
}

bool db_writer::write(const db_subdir& subdir) {
    put_count(subdir.disk);
    put_text(subdir.path);
    return end_record();
}

bool db_writer::write(const db_file& file) {
    // The closing zero goes along, which makes the fields 9 and 4 bytes wide, as the reader's
    // offsets expect.
    record_.append(file.name.c_str(), file_name::capacity + 1);
    record_.append(file.ext.c_str(), file_ext::capacity + 1);
    append_le16(record_, file.date);
    append_le16(record_, file.time);
    append_le32(record_, file.size);
    put_count(file.disk | (file.member ? traits(layout_).member_flag : 0));
    put_count(file.subdir);
    put_optional_text(file.comment);
    put_optional_text(file.category);
    return end_record();
}
