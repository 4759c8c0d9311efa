// The catalogue in memory.
//
// The entries of one disk are contiguous and the disks follow each other in order. The members of
// an archive directly follow the archive's own entry. A new entry or subdirectory is built in the
// slot at the current count and then counted.
#pragma once

#include "console/paths.h"
#include "platform/clock.h"
#include "platform/heap.h"
#include "platform/label.h"

// Counts and table indexes. Their top bit is free to carry a flag.
using count_t = std::uint32_t;

constexpr count_t MEMBER_FLAG = 0x80000000; // in filerec::disk
constexpr count_t PAGE_MARK = 0x80000000;   // in sel_list: the entry starts a page
constexpr count_t NO_INDEX = 0xFFFFFFFF;

// A file, a member of an archive, or an .ID entry: the carrier of the comment and category of a
// disk (subdirectory 0) or a subdirectory.
struct filerec {
    std::uint8_t mark = 0; // belongs to the previous selection; not stored
    file_name name;
    file_ext ext;
    word date = 0;
    word time = 0;
    std::uint32_t size = 0;
    count_t disk = 0;
    count_t subdir = 0; // for a member, the index of its archive's entry
    heap_text comment;
    heap_text category;

    count_t disk_index() const { return disk & ~MEMBER_FLAG; }
    bool is_member() const { return disk & MEMBER_FLAG; }
    bool is_id() const { return name.empty() && !is_member(); }
    bool is_disk_id() const { return is_id() && subdir == 0; }
    bool same_name(const filerec& other) const {
        return name == other.name.view() && ext == other.ext.view();
    }
};

// Always filled with blanks to its full length.
using disk_name = fixed_text<LABEL_LENGTH>;
disk_name make_disk_name(std::string_view text);
// Asks for a disk's name; none for an empty answer and for Esc.
std::optional<disk_name> ask_disk_name(bool upper);

struct volrec {
    disk_name name;
    std::uint32_t total = 0;
    std::uint32_t free = 0;
    count_t files = 0; // with archive members, without .ID entries
    count_t subdirs = 0;
    word indexed = 0;
    char bootable = 'N'; // 'Y' holds COMMAND.COM, '?' dummy entry
};

inline heap_array<filerec> file_table;
inline heap_array<volrec> disk_table;
// Slot 0, "Root", stands for the root directory of every disk.
inline heap_array<heap_text> subdir_names;
inline heap_array<count_t> subdir_disk;
// The current selection, in listing order.
inline heap_array<count_t> sel_list;

inline count_t nfiles = 0;
inline count_t ndisks = 0;
inline count_t nsubdirs = 0;
inline count_t nsel = 0;

// The sizes of the tables; 0 before they are allocated.
inline count_t max_files = 0;
inline count_t max_disks = 0;
inline count_t max_subdirs = 0;

inline bool db_dirty = false;
inline bool sel_valid = false;

// The directory and the volume label being indexed.
inline count_t cur_subdir = 0;
inline word label_date = 0;
inline word label_time = 0;

inline count_t selected_index(count_t position) {
    return sel_list[position] & ~PAGE_MARK;
}

// The entry of a member's archive; any other entry stands for itself.
inline const filerec& archive_of(const filerec& entry) {
    return entry.is_member() ? file_table[entry.subdir] : entry;
}

inline const heap_text& directory_of(const filerec& entry) {
    return subdir_names[archive_of(entry).subdir];
}

inline const volrec& disk_of(const filerec& entry) {
    return disk_table[entry.disk_index()];
}

// Sets a comment or category; an empty text is none. False when memory is short.
[[nodiscard]] bool set_text(heap_text& field, std::string_view text);

// True, after saying so, when there is nothing to work on.
bool no_files();
bool no_disks();

// The first disk of this name from `start` on, or NO_INDEX.
count_t find_disk(const disk_name& name, count_t start = 0);
// For a disk without entries, the index of another disk's entry; 0 for an empty table.
count_t first_of_disk(count_t disk);

// Empties the catalogue, slot 0 included; init_root puts that back.
void free_catalog();
void init_root();

// Each of these returns true, after saying so and setting stop_flag, when the limit is reached.
// The checks make sure there is a build slot and clear it; the others count what was built in it.
bool check_file_slot();
bool check_subdir_slot();
bool check_disk_slot();
bool add_file_slot();
bool add_subdir_slot();

// Builds the .ID entry of the disk (ATTR_LABEL) or of cur_subdir in the checked build slot.
void make_id_entry(unsigned kind);

constexpr std::uint32_t LOW_MEMORY = 4096;
// True, after saying so, when indexing has to stop for lack of memory. With stop set it also sets
// stop_flag; a caller that leaves the stop to a later test passes false.
bool almost_out_of_memory(bool stop = true);
