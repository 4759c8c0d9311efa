// The records of a database file, read and written one at a time. Numbers are little-endian and
// lines end in a line feed. A count takes 2 bytes in the standard layout and 4 in the extended one.
//
//   header        signature line, version line, counts of disks, subdirectories and files
//   disk          name (11), total (4), free (4), files (count), subdirectories (2), date (2),
//                 bootable (1)
//   subdirectory  disk (count), path line
//   file          name (9), extension (4), date (2), time (2), size (4),
//                 disk (count; its top bit marks a member), subdirectory or archive (count),
//                 'C' and a comment line or ' ', 'C' and a category line or ' '
//
// Files of release 1 have no categories.
#pragma once

#include "catalog/model/tables.h"
#include "platform/stream.h"

enum class db_layout { standard, extended };

// The standard layout is chosen for no more disks, subdirectories or files than this.
constexpr count_t DB_STANDARD_MOST = 16383;
constexpr std::size_t DB_LONGEST_LINE = 1535;
constexpr std::size_t DB_LONGEST_PATH = 254;
constexpr std::size_t DB_LONGEST_CATEGORY = 254;
constexpr std::size_t DB_BUFFER_SIZE = 65536;

struct db_counts {
    count_t disks = 0;
    count_t subdirs = 0; // with the root
    count_t files = 0;
};

// The standard layout where that will do.
db_layout layout_for(const db_counts& counts);

// The texts of a record that was read last until the reader's next record.
struct db_subdir {
    count_t disk = 0;
    std::string_view path;
};

struct db_file {
    file_name name;
    file_ext ext;
    word date = 0;
    word time = 0;
    std::uint32_t size = 0;
    bool member = false;
    count_t disk = 0;
    count_t subdir = 0; // for a member, the number of its archive's record
    std::optional<std::string_view> comment;
    std::optional<std::string_view> category;
};

// Each read returns false when the file ends first, cannot be read, or holds a line that is longer
// than any program writes. Indexes are handed over as the file has them.
class db_reader {
public:
    // Which marker bytes announce a comment or category.
    enum class markers { only_c, all_but_blank };
    enum class signature { known, unknown, cut_short };

    explicit db_reader(dos_stream& stream, markers rule = markers::only_c)
        : stream_(stream), markers_(rule) {}

    signature read_signature();
    bool read_version();
    // Also false for counts that no database can have.
    bool read(db_counts& counts);
    bool read(volrec& disk);
    bool read(db_subdir& subdir);
    bool read(db_file& file);

    db_layout layout() const { return layout_; }
    bool is_release_1() const { return release_1_; }
    // Whether the rest of the file is long enough for that many records.
    bool has_room_for(const db_counts& counts) const;

private:
    using line_buffer = std::array<char, DB_LONGEST_LINE + 1>;

    bool get_count(count_t& count);
    bool get_text(line_buffer& buffer, std::string_view& text);
    bool get_optional_text(line_buffer& buffer, std::optional<std::string_view>& text);

    dos_stream& stream_;
    markers markers_;
    db_layout layout_ = db_layout::standard;
    bool release_1_ = false;
    line_buffer first_line_{};
    line_buffer second_line_{};
};

// Each write returns false when it has failed. Counts and indexes must fit the layout.
class db_writer {
public:
    db_writer(dos_stream& stream, db_layout layout) : stream_(stream), layout_(layout) {}

    bool write_header(const db_counts& counts);
    bool write(const volrec& disk);
    bool write(const db_subdir& subdir);
    bool write(const db_file& file);

private:
    void put_count(count_t count);
    void put_text(std::string_view text);
    void put_optional_text(std::optional<std::string_view> text);
    bool end_record();

    dos_stream& stream_;
    db_layout layout_;
    std::string record_;
};
