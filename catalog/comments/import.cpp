/*
 * Reads a text file line by line and gives the comments and categories in it to the catalogued
 * entries whose names match. mrvimport() runs one import_pass per file: open() gets the name,
 * ask_questions() shows a preview and learns the columns, process() does the matching and
 * show_totals() reports. Matching is a binary search, so sel_list must hold the entries in name
 * order before process() runs. That sort takes over the user's selection and is done once for all
 * passes.
 */
#include "catalog/comments/import.h"

#include "catalog/comments/importline.h"
#include "catalog/model/settings.h"
#include "catalog/query/sort.h"
#include "console/critical.h"
#include "console/editor.h"
#include "console/messages.h"
#include "console/text.h"
#include "console/workbuf.h"
#include "platform/files.h"

#include <numeric>
#include <span>

namespace {

// Counted in screen rows, not lines of the file, as a long line takes several.
constexpr int PREVIEW_ROWS = 15;

void sort_by_name() {
    set_sort_keys(std::array<int, 2>{SORT_NAME, SORT_EXT});
    nsel = nfiles;
    // Lists every entry of the table, whatever was selected before, so the old selection is lost
    // and sel_valid is cleared.
    std::iota(sel_list.data(), sel_list.data() + nsel, 0);
    sel_valid = false;
    put_prompt("Sorting...");
    show_progress();
    // Not the merge sort, which may give up half way: the searches rely on the order.
    qsort(sel_list.data(), nsel, file_compare, fetch_file);
}

// Those of a run of sel_list, sorted by name, that the line is about.
std::span<const count_t> entries_named(const import_line& line, std::span<const count_t> run) {
    // Negative for an entry that sorts before the line's name, zero for a match.
    const auto order = [&](count_t index) {
        const filerec& entry = file_table[index];
        const int by_name = entry.name.compare(line.name);
        return by_name ? by_name : entry.ext.compare(line.ext);
    };
    // The matches lie side by side, so the end is the first entry from there on for which order is
    // not zero. A name found on three disks gives a span of three, an unknown name an empty one.
    const auto first = std::ranges::partition_point(run, [&](count_t at) { return order(at) < 0; });
    return {first, std::find_if(first, run.end(), order)};
}

// The typed column counts from 1, the result from 0. False for Esc.
bool ask_column(const char* prompt, int usual, bool required, int& column) {
    do {
        put_prompt(prompt);
        if (usual > 0)
            move_or_blank(-put_int(usual, 0, TO_PROMPT));
        // A typed 1 becomes 0 and a typed 0 becomes NO_COLUMN; std::max keeps anything lower from
        // getting through. For a required column, NO_COLUMN makes the question come back.
        column = std::max(static_cast<int>(getnum(usual, 3)) - 1, NO_COLUMN);
    } while (!esc_flag && (num_error || (required && column == NO_COLUMN)));
    return !esc_flag;
}

// One file, from the questions about it to the totals.
struct import_pass {
    path_name name;
    dos_stream file;
    bool strip = false;
    import_layout layout;
    heap_text common_category;
    bool replace = false;

    std::int64_t lines = 0;
    std::int64_t lines_with_text = 0;
    std::int64_t comments = 0;
    std::int64_t categories = 0;

    // False when the user gives no name.
    bool open() {
        // A drive that is not ready or a file that will not open brings the question back; the
        // ways out are an opened file, Esc and an empty name.
        for (;;) {
            name = {};
            put_prompt("\nEnter/edit name of file containing comments:\n");
            edit_field(name.capacity, name.capacity, AT_CURSOR, 0, name.data(),
                       EDIT_MACROS | EDIT_UPPER | EDIT_BEEP);
            if (esc_flag || rtrim(name.data()) == 0)
                return false;
            if (Readychk(name))
                continue;
            if ((file = dos_open_named(name, stream_mode::text)))
                return true;
            hit_any_key(work_format("Can't open %s", name.c_str()), MSG_QUIET);
        }
    }

    void preview() {
        print_line("Beginning lines of comment file (and ruler):");
        int longest = 0;
        for (int rows = 0; rows < PREVIEW_ROWS;) {
            const auto line = read_tline(file, strip);
            if (!line)
                break;
            const int length = static_cast<int>(line->size());
            put_field(length, *line);
            newline();
            // On 80 columns a line of 79 characters counts as one row, one of 80 as two and one of
            // 200 as three.
            rows += 1 + length / scr_cols;
            longest = std::max(longest, length);
        }
        // Each group is ten characters wide and its digit stands on column 10, 20 and so on,
        // counted from 1 as ask_column() expects. The remainder keeps the digit to one character
        // past column 90.
        for (int group = 1; group <= longest / 10; ++group)
            put_text(work_format("....+....%d", group % 10));
        // process() reads the same stream, and would miss the previewed lines without this.
        file.seek(0, SEEK_SET);
    }

    // The ask_ routines return false for Esc.
    bool ask_layout() {
        put_prompt("\nIs input format fn.ext (Y/N): ");
        const bool dotted = yes_no(NO_DEFAULT);
        if (!ask_column("Enter starting column for filename: ", 1, true, layout.name))
            return false;
        // Assumes an eight-letter name and a blank: with names in column 1, the extension is
        // suggested in column 10 and the comment in column 14. For a dotted name the value only
        // serves that second suggestion, and layout.ext becomes NO_COLUMN.
        int ext = layout.name + 9;
        if (!dotted && !ask_column("Enter starting column for extension: ", ext + 1, true, ext))
            return false;
        layout.ext = dotted ? NO_COLUMN : ext;
        return ask_column("Enter starting column for comments (0 if none): ", ext + 5, false,
                          layout.comment) &&
               ask_column("Enter starting column for categories (or 0 if none): ", 0, false,
                          layout.category);
    }

    bool ask_questions() {
        put_prompt("Strip high-bits from file? (Y/N): ");
        // Asked before the preview, so that the user sees the lines as process() will read them.
        strip = yes_no(DEFAULT_YES);
        preview();
        if (!ask_layout())
            return false;
        if (layout.category == NO_COLUMN) {
            put_prompt("Enter common category for all files or return:\n");
            common_category = getname(max_category, false);
            if (esc_flag)
                return false;
        }
        put_prompt("Do you want to replace previously existing comments in database? (Y/N): ");
        replace = yes_no(NO_DEFAULT);
        return true;
    }

    // An empty text never wipes out a stored one, not even when replacing.
    bool takes(const heap_text& field, std::string_view text) const {
        return !text.empty() && (replace || !field);
    }

    // These return false when memory is short; the text that did not fit leaves the old one.
    bool offer(heap_text& field, std::string_view text, std::int64_t* counter) const {
        // Declining a text is no failure, so the caller goes on with the next one. The counter is
        // null for the common category, which is left out of the totals.
        if (!takes(field, text))
            return true;
        if (!set_text(field, text))
            return false;
        db_dirty = true;
        if (counter)
            ++*counter;
        return true;
    }

    bool update(filerec& entry, const import_line& line) {
        // Worked out before the comment is stored. Afterwards the field is filled, and without
        // replace takes() would say no, so the common category would never be given. It goes only
        // to entries that took their comment from this line.
        const bool commented = takes(entry.comment, line.comment);
        return offer(entry.comment, line.comment, &comments) &&
               (!commented || offer(entry.category, common_category.view(), nullptr)) &&
               offer(entry.category, line.category, &categories);
    }

    bool process() {
        put_prompt("\nProcessing...");
        show_progress();
        // .ID entries sort ahead of all others, even of archive members without a name.
        const std::span<const count_t> all(sel_list.data(), nsel);
        // The number of .ID entries at the front. Each of the two runs is in name order but the
        // list as a whole is not, so they have to be searched separately.
        const std::size_t ids =
            std::ranges::partition_point(all, [](count_t at) { return file_table[at].is_id(); }) -
            all.begin();
        // The texts in line point into work_buf, which the next read overwrites, so they must be
        // used up within one turn of the loop.
        while (const auto text = read_tline(file, strip)) {
            ++lines;
            const import_line line = split_line(*text, layout);
            if (line.comment.empty() && line.category.empty())
                continue;
            ++lines_with_text;
            for (const auto run : {all.first(ids), all.subspan(ids)})
                for (const count_t index : entries_named(line, run))
                    if (!update(file_table[index], line))
                        return false;
        }
        // A read error ends the loop just as the end of the file does; show_totals() tells the two
        // apart.
        return true;
    }

    void show_totals() const {
        if (file.failed())
            hit_any_key(work_format("Error reading file %s", name.c_str()), MSG_NO_WAIT);
        put_text("\n\n");
        for (const auto& [count, text] :
             {std::pair{lines, " input lines\n"},
              {lines_with_text, " appeared to have a filename and comment\n"},
              {comments, " comments added to database\n"},
              {categories, " categories added to database\n"}}) {
            put_long(count, 0, TO_PROMPT);
            put_prompt(text);
        }
    }
};

} // namespace

void mrvimport() {
    if (no_files())
        return;
    clr_screen();
    bool sorted = false;
    do {
        import_pass pass;
        if (!pass.open() || !pass.ask_questions())
            return;
        // Comes after the questions, so backing out of the first pass leaves the selection alone.
        // Later passes change texts but no names, and the order still holds.
        if (!std::exchange(sorted, true))
            sort_by_name();
        // Entries updated before memory ran out keep their new texts.
        if (!pass.process()) {
            hit_any_key("Out of memory in mrvimport", MSG_QUIET);
            return;
        }
        pass.show_totals();
        put_prompt("\nDo you want to make another pass? (Y/N): ");
    } while (yes_no(DEFAULT_NO));
}
