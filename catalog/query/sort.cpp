/*
 * Puts sel_list in order by a list of signed keys and tells when two entries differ under them.
 * The keys are typed in a dialog, where read_keys checks them, or set beforehand; set_sort_keys
 * splits them into sort_keys and sort_signs, which the comparisons read. compare_entries goes
 * through the keys until one decides. file_compare and key_changed both rest on it and differ in
 * what they make of a complete tie.
 */
#include "catalog/query/sort.h"

#include "catalog/model/edition.h"
#include "catalog/model/settings.h"
#include "catalog/query/numlist.h"
#include "console/messages.h"
#include "console/text.h"
#include "console/workbuf.h"

#include <strings.h>

namespace {

// The comparison b < a turns into 1 or 0, so the result is exactly -1, 0 or 1.
template <class T> int three_way(const T& a, const T& b) {
    return a < b ? -1 : b < a;
}

// Entries without the text come first.
int compare_texts(const heap_text& a, const heap_text& b) {
    // With a missing and b present this gives 0 - 1 = -1. Two missing texts tie, and strcasecmp
    // never gets a null pointer.
    if (!a || !b)
        return static_cast<bool>(a) - static_cast<bool>(b);
    return strcasecmp(a.get(), b.get());
}

int compare_by(int key, const filerec& a, const filerec& b) {
    switch (key) {
    case SORT_NAME:
        return a.name.compare(b.name);
    case SORT_EXT:
        return a.ext.compare(b.ext);
    case SORT_DISK:
        return disk_of(a).name.compare(disk_of(b).name);
    case SORT_DISK_NUMBER:
        return three_way(label_number(disk_of(a).name), label_number(disk_of(b).name));
    case SORT_SUBDIR:
        return directory_of(a).view().compare(directory_of(b).view());
    case SORT_SIZE:
        return three_way(a.size, b.size);
    case SORT_DATE:
        // The time counts only between equal dates.
        return three_way(std::pair(a.date, a.time), std::pair(b.date, b.time));
    case SORT_CATEGORY:
        return compare_texts(a.category, b.category);
    case SORT_COMMENT:
        return compare_texts(a.comment, b.comment);
    case SORT_ARCHIVE_NAME:
        return archive_of(a).name.compare(archive_of(b).name);
    case SORT_ARCHIVE_EXT:
        return archive_of(a).ext.compare(archive_of(b).ext);
    }
    return 0;
}

// `tie` is the result when every key ties.
int compare_entries(count_t index_a, count_t index_b, int tie) {
    const filerec& a = file_table[index_a];
    const filerec& b = file_table[index_b];
    // Counts the archive keys that have tied. At 2 the archives of both entries agree in name and
    // extension.
    int archive_ties = 0;
    for (int i = 0; i < nsort; ++i) {
        const int key = sort_keys[i];
        if (key == SORT_BACKUP_DISK) {
            const bool a_on_it = a.disk_index() == backup_disk;
            const bool b_on_it = b.disk_index() == backup_disk;
            if (a_on_it || b_on_it)
                return b_on_it - a_on_it;
            continue;
        }

        // Whatever the sign, .ID entries come first, and an archive before its members.
        const bool by_own_name = key == SORT_NAME || key == SORT_EXT;
        const bool by_archive = key == SORT_ARCHIVE_NAME || key == SORT_ARCHIVE_EXT;
        if ((by_own_name || by_archive) && (a.is_id() || b.is_id())) {
            if (a.is_id() != b.is_id())
                return a.is_id() ? -1 : 1;
            // Two .ID entries tie on this key, and a later one, such as the disk, has to separate
            // them.
            continue;
        }
        // With the keys 10, 11, 1 this is reached at key 1 once both archive keys have tied. A
        // member's subdir holds the index of its archive, so an archive is put before its own
        // members here. Raising the count to 3 makes the test run once for a pair.
        if (by_own_name && archive_ties == 2) {
            ++archive_ties;
            if (b.is_member() && b.subdir == index_a)
                return -1;
            if (a.is_member() && a.subdir == index_b)
                return 1;
        }

        if (const int order = compare_by(key, a, b))
            return order < 0 ? -sort_signs[i] : sort_signs[i];
        archive_ties += by_archive;
    }
    return tie;
}

// Adds the typed keys to the leading ones; false, after saying why, when they will not do.
bool read_keys(std::string_view text, std::vector<int>& keys) {
    // The keys before this position were in force already; only the typed ones behind it are
    // checked.
    const std::size_t leading = keys.size();
    for (const std::string& piece : split_list(text)) {
        if (keys.size() == MAX_SORT_KEYS) {
            hit_any_key("Too many sort keys", MSG_NO_WAIT);
            return false;
        }
        const auto key = list_number(piece);
        if (!key) {
            hit_any_key(work_format("Error, bad sort option %s", piece.c_str()));
            return false;
        }
        keys.push_back(*key);
    }
    for (auto key = keys.begin() + static_cast<int>(leading); key != keys.end(); ++key) {
        const int number = std::abs(*key);
        // Looks at the leading keys too and ignores signs, so "3,-3" is a duplicate.
        if (std::any_of(keys.begin(), key,
                        [&](int earlier) { return std::abs(earlier) == number; })) {
            hit_any_key(work_format("Duplicate sort option %d", number), MSG_NO_WAIT);
            return false;
        }
        // Also keeps out SORT_BACKUP_DISK, which is 12 and only set by the program.
        if (number > SORT_ARCHIVE_EXT) {
            hit_any_key(work_format("Illegal sort option %d", *key), MSG_NO_WAIT);
            return false;
        }
    }
    if (keys.empty())
        keys.push_back(SORT_NONE);
    return true;
}

// The default behind the keys in force, without those that would repeat one of them.
list_text offered_default() {
    if (nsort == 0)
        return sort_default.view();
    std::string text;
    for (const std::string& piece : split_list(sort_default.view())) {
        const auto key = list_number(piece);
        // With key 1 in force, a default of "1,2,5" is offered as "2,5". A piece that is no number
        // stays in, for read_keys to report.
        if (key && std::any_of(sort_keys.begin(), sort_keys.begin() + nsort,
                               [&](int in_force) { return in_force == std::abs(*key); }))
            continue;
        text += (text.empty() ? "" : ",") + piece;
    }
    return std::string_view(text);
}

// False for Esc.
bool run_dialog() {
    list_text text = offered_default();
    for (;;) {
        put_text("\nAvailable sorting options (change sign for decreasing order):\n"
                 "   1 - filename             7 - date and time\n"
                 "   2 - extension            8 - category\n"
                 "   3 - disk name            9 - comment\n"
                 "   4 - disk name as number  10 - archive file name\n"
                 "   5 - subdirectory         11 - archive file extension\n"
                 "   6 - size\n");
        prompt_strings(
            {"Enter/edit sort options separated by commas (none for unsorted) or ", "ESC", ":\n"});
        std::vector<int> keys(sort_keys.begin(), sort_keys.begin() + nsort);
        std::string leading;
        for (const int key : keys)
            leading += std::to_string(key) + ',';
        put_text(leading);
        // The leading keys take up part of the text's capacity, so the field is shortened by their
        // length.
        if (!edit_list(text, static_cast<int>(list_text::capacity - leading.size())))
            return false;
        if (read_keys(text, keys)) {
            set_sort_keys(keys);
            return true;
        }
        // The next try starts from the first key alone.
        const std::string_view typed = text;
        // After "3,99" is refused for the 99, "3" is offered again.
        text = typed.substr(0, typed.find_first_of(", ", typed.find_first_not_of(", ")));
    }
}

} // namespace

void set_sort_keys(std::span<const int> keys) {
    nsort = 0;
    for (const int key : keys) {
        // A key of -7 is stored as 7 with the sign -1. at() throws beyond MAX_SORT_KEYS, so
        // callers must keep to that number.
        sort_keys.at(nsort) = std::abs(key);
        sort_signs.at(nsort++) = key < 0 ? -1 : 1;
    }
}

int sort_options(sort_mode mode) {
    // Without keys in force the dialog shows no leading keys and offers the whole default.
    if (mode == SORT_ASK)
        nsort = 0;
    if (mode != SORT_KEYS_SET && !run_dialog())
        return 1;
    if (sort_keys[0] == SORT_NONE)
        return 0;
    put_prompt("Sorting...");
    show_progress();
    // file_compare uses the list's values directly as indexes into file_table, so the mark bits
    // must be gone before sorting.
    for (count_t position = 0; position < nsel; ++position)
        sel_list[position] &= ~PAGE_MARK;
    sort_selection(file_compare);
    newline();
    return 0;
}

int file_compare(const count_t* a, const count_t* b) {
    // With stable_sort, entries that tie on every key go by their index, 4 before 9.
    return compare_entries(*a, *b, !stable_sort ? 0 : *a < *b ? -1 : 1);
}

bool key_changed(count_t previous, count_t current) {
    // NO_INDEX is tested first because it must not be used as an index. The tie value 0 means that
    // only a key can make a difference.
    return previous != NO_INDEX && sort_keys[0] != SORT_NONE &&
           compare_entries(previous, current, 0) != 0;
}
