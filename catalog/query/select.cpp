/*
 * Turns a list of numbered options into sel_list, the indexes of the file entries that pass them.
 * The numbers come from a dialog or stay in sel_opts from before; ask_values prompts for what each
 * one needs, and apply_selection then puts the candidates to sel_match. The answers wait in
 * file-level variables between these two steps, so the asking has to come before the scan. An
 * option from 1 to 10 shares its prompt row and its test with its negative, and the sign is
 * applied to the outcome of the test.
 */
#include "catalog/query/select.h"

#include "catalog/model/settings.h"
#include "catalog/query/numlist.h"
#include "catalog/query/sort.h"
#include "catalog/readers/readers.h"
#include "console/editor.h"
#include "console/messages.h"
#include "console/text.h"
#include "console/workbuf.h"

namespace {

constexpr int LOWEST_OPTION = -SEL_CATEGORY;
constexpr int HIGHEST_OPTION = SEL_ADD_TO_PREVIOUS;
constexpr std::uint32_t DEFAULT_LARGEST_SIZE = 10000000;

// The text serves the options that take a pattern or a starting text, the number only
// SEL_FROM_DISK_NUMBER. Dates, sizes and name lists are kept outside.
struct option_value {
    bool on = false;
    heap_text text;
    std::uint32_t number = 0;
};

// One slot for each option from -10 to 19, 30 in all. An option and its negative have separate
// slots, so 2 and -2 can be in force together with different texts.
std::array<option_value, HIGHEST_OPTION - LOWEST_OPTION + 1> values;
word earliest_date = 0;
word latest_date = 0;
std::uint32_t smallest_size = 0;
std::uint32_t largest_size = 0;
spec_node archive_pattern;

// Does not check the range: -10 gives slot 0 and 19 gives slot 29. A typed number must have passed
// the test in ask_values first.
option_value& value_of(int option) {
    return values[option - LOWEST_OPTION];
}

bool sel_on(int option) {
    return value_of(option).on;
}

// For the options 1 to 10; a width of 0 where the value is not a text.
constexpr struct {
    const char* select;
    const char* reject;
    int width;
} prompts[] = {
    {"Enter file selection specs (one per line):\n", "Enter file rejection specs (one per line):\n",
     0},
    {"Enter subdirectory name (with leading \\): ",
     "Enter subdirectory rejection name (with leading \\): ", 60},
    {"Enter disk name: ", "Enter disk rejection name: ", LABEL_LENGTH},
    {"Enter initial file name: ", "Enter initial file name to reject: ", 8},
    {"Enter initial file extension: ", "Enter initial file extension to reject: ", 3},
    {"Enter initial subdirectory: ", "Enter initial subdirectory to reject: ", 60},
    {"Enter initial disk name: ", "Enter initial disk name to reject: ", LABEL_LENGTH},
    {"Enter initial disk number: ", "Enter initial disk number to reject: ", 0},
    {"Enter comment (* matches any, return matches none): ",
     "Enter comment to reject (* matches any, return matches none): ", 79},
    {"Enter category (* matches any, return matches none): ",
     "Enter category to reject (* matches any, return matches none): ", 79},
};

// The ask_ routines return false when the selection is cancelled.

bool ask_paired_option(int option) {
    const int kind = std::abs(option);
    const auto& row = prompts[kind - 1];
    const char* prompt = option > 0 ? row.select : row.reject;
    if (kind == SEL_NAMES) {
        // A reference to the lasting list, so the specs of the last selection are there to be
        // edited again.
        spec_node*& specs = option > 0 ? sel_specs : rej_specs;
        do
            put_prompt(prompt);
        while (!edit_speclist(specs, false) && !esc_flag);
        return !esc_flag;
    }
    if (kind == SEL_FROM_DISK_NUMBER) {
        put_prompt(prompt);
        // The 64-bit result has room for -1 beside the whole range of 32-bit numbers. A negative
        // result cancels the selection, so the narrowed value stored below is then not used.
        const std::int64_t number = getnum(-1, 11, 0, UINT32_MAX);
        value_of(option).number = static_cast<std::uint32_t>(number);
        return !esc_flag && number >= 0;
    }
    // Only the positive option is limited to backup_disk; -2 rejects on every disk, as
    // is_singled_out shows.
    if (option == SEL_SUBDIR && backup_check)
        put_prompt(
            "Subdirectory selection will only be applied to disk being checked for backups\n");
    return get_selstr(prompt, row.width, kind == SEL_DISK || kind == SEL_FROM_DISK,
                      value_of(option).text) == 0;
}

bool ask_size(const char* prompt, std::uint32_t usual, std::uint32_t& size) {
    put_prompt(prompt);
    move_or_blank(-put_long(usual, 0, TO_PROMPT));
    size = static_cast<std::uint32_t>(getnum(usual, 10, 0, UINT32_MAX));
    return !esc_flag;
}

bool ask_archive_name() {
    put_prompt("Enter archive name: ");
    // Twelve characters hold a name of 8, the dot and an extension of 3. An empty answer cancels
    // the selection.
    fixed_text<12> name;
    edit_field(name.capacity, name.capacity, AT_CURSOR, 0, name.data(),
               EDIT_MACROS | EDIT_UPPER | EDIT_BEEP);
    split_spec(name, archive_pattern.name, archive_pattern.ext);
    return !esc_flag && !name.empty();
}

bool ask_search_strings() {
    // The old strings go first, because get_zip builds a new list and the assignment below would
    // lose the old one. A null list without Esc asks again, so the search runs with at least one
    // string.
    free_ziplist(zip_list);
    do {
        put_prompt("Enter universal search strings (one per line, no * needed):\n");
        zip_list = get_zip();
    } while (!zip_list && !esc_flag);
    return !esc_flag;
}

// Options that need no value just print what they will do. Whatever the switch does not name goes
// to ask_paired_option, which indexes the prompts by it, so the number must be one of 1 to 10 or a
// negative of these.
bool ask_option(int option) {
    switch (option) {
    case SEL_ALL:
        return true;
    case SEL_DATES:
        get_date_range(earliest_date, latest_date);
        return !esc_flag;
    case SEL_SIZES:
        return ask_size("Enter minimum file size: ", 0, smallest_size) &&
               ask_size("Enter maximum file size: ", DEFAULT_LARGEST_SIZE, largest_size);
    case SEL_NO_EXCEPTIONS:
        put_prompt("Configured exceptions will be excluded\n");
        return true;
    case SEL_NO_MEMBERS:
        put_prompt("Members of archive files will be excluded\n");
        return true;
    case SEL_ARCHIVES:
        put_prompt("Only archive files and members will be included\n");
        return true;
    case SEL_ARCHIVE_NAME:
        return ask_archive_name();
    case SEL_SEARCH:
        return ask_search_strings();
    case SEL_FROM_PREVIOUS:
        put_prompt("Selection starting from previous subset\n");
        return true;
    case SEL_ADD_TO_PREVIOUS:
        put_prompt("Selection will add to previous subset\n");
        return true;
    }
    return ask_paired_option(option);
}

// In the dialog, refused brings the list back for another try and cancelled ends it. Without the
// dialog both end the selection.
enum class answer { accepted, refused, cancelled };

answer refuse(const char* message) {
    hit_any_key(message, MSG_NO_WAIT);
    return answer::refused;
}

answer ask_values() {
    // Clears the flags of the last selection, which would otherwise make its options look like
    // duplicates now.
    values = {};
    for (int i = 0; i < nsel_opts; ++i) {
        const int option = sel_opts[i];
        // Must come before value_of, which would index outside the array. Option 19 needs no valid
        // selection, since apply_selection then takes the previous subset as empty.
        if (option < LOWEST_OPTION || option > HIGHEST_OPTION ||
            (option == SEL_FROM_PREVIOUS && !sel_valid))
            return refuse(work_format("Illegal selection option %d\n", option));
        // Tests and sets the flag in one step: the second 3 in "3,5,3" finds it set and is
        // refused, while "3,-3" passes.
        if (std::exchange(value_of(option).on, true))
            return refuse(work_format("Duplicate selection option %d\n", option));
        if (!ask_option(option))
            return answer::cancelled;
    }
    // Checked after the loop because the two options may be typed in either order.
    if (sel_on(SEL_FROM_PREVIOUS) && sel_on(SEL_ADD_TO_PREVIOUS))
        return refuse("Can't both add to and select from previous subset\n");
    return answer::accepted;
}

// The text belongs to run_dialog and is passed in again after a refusal, so the user corrects the
// list instead of retyping it.
answer ask_options(list_text& text) {
    put_text("Available selection options (-1 through -10 are rejection options):\n"
             "   (-)1 - file names and extensions  (-)10 - category\n"
             "   (-)2 - subdirectory name             11 - date range\n"
             "   (-)3 - disk name                     12 - size range\n"
             "   (-)4 - files starting from           13 - exclude configured exceptions\n"
             "   (-)5 - extensions starting from      14 - exclude archive file members\n"
             "   (-)6 - subdirs starting from         15 - only archive files and members\n"
             "   (-)7 - disks starting from           16 - archives/members by archive name\n"
             "   (-)8 - disks numerically from        17 - name, comment or category\n"
             "   (-)9 - comment");
    if (sel_valid) {
        put_right(23, "18 - select from previous subset\n");
        put_right(40, "19 - add to previous subset");
    }
    prompt_strings({"\nEnter/edit list of desired options (none for all files) or ", "ESC", ":\n"});
    if (!edit_list(text))
        return answer::cancelled;

    // Emptied only after the editor has returned a list, so Esc there leaves the options of the
    // last selection in place.
    nsel_opts = 0;
    for (const std::string& piece : split_list(text)) {
        if (nsel_opts == std::ssize(sel_opts))
            return refuse("Too many selection options\n");
        const auto option = list_number(piece);
        if (!option)
            return refuse(work_format("Error, bad selection option %s\n", piece.c_str()));
        sel_opts[nsel_opts++] = *option;
    }
    // An empty list becomes the single option SEL_ALL, which also keeps nsel_opts above 0, as
    // select_files demands for SELECT_OPTIONS_SET.
    if (nsel_opts == 0)
        sel_opts[nsel_opts++] = SEL_ALL;
    return ask_values();
}

answer run_dialog() {
    clr_screen();
    list_text text = sel_default.view();
    answer result = answer::refused;
    while (result == answer::refused)
        result = ask_options(text);
    return result;
}

bool run_selection() {
    put_prompt("Selecting...");
    show_progress();
    apply_selection();
    newline();
    // Set after apply_selection, which reads the old value to learn whether the previous list may
    // be used. An empty result counts as no selection, so options 18 and 19 are not offered next
    // time.
    sel_valid = nsel != 0;
    if (!sel_valid) {
        hit_any_key("\nNo files match selection criteria", MSG_HERE | MSG_QUIET);
        return false;
    }
    newline();
    put_long(nsel, 0, TO_PROMPT);
    put_prompt(" files match selection criteria\n");
    return true;
}

bool text_matches(const heap_text& pattern, const heap_text& text) {
    return match_pattern(pattern.get(), text.get());
}

// What one of the options 1 to 10 selects and its negative rejects.
bool is_singled_out(int option, const filerec& entry) {
    const option_value& value = value_of(option);
    const std::string_view from = value.text.view();
    switch (std::abs(option)) {
    case SEL_NAMES:
        return match_list(option > 0 ? sel_specs : rej_specs, entry.name, entry.ext);
    case SEL_SUBDIR:
        // During a backup check the entries of other disks pass option 2 whatever their directory.
        return (option > 0 && backup_check && entry.disk_index() != backup_disk) ||
               text_matches(value.text, directory_of(entry));
    case SEL_DISK:
        return match_pattern(value.text.get(), disk_of(entry).name.c_str());
    case SEL_FROM_NAME:
        // Plain text order, with the limit included: given C, option 4 takes COMMAND and DIR but
        // not BACKUP, and -4 takes only BACKUP of the three.
        return entry.name.view() >= from;
    case SEL_FROM_EXT:
        return entry.ext.view() >= from;
    case SEL_FROM_SUBDIR:
        return directory_of(entry).view() >= from;
    case SEL_FROM_DISK:
        return disk_of(entry).name.view() >= from;
    case SEL_FROM_DISK_NUMBER:
        return label_number(disk_of(entry).name) >= value.number;
    }
    // No pattern selects the entries without such a text, and rejects nothing.
    const heap_text& text = std::abs(option) == SEL_COMMENT ? entry.comment : entry.category;
    return value.text ? text_matches(value.text, text) : option > 0 && !text;
}

bool holds_search_string(const filerec& entry) {
    // The strings are alternatives: one hit in the name, extension, comment or category is enough.
    for (const zip_node* node = zip_list; node; node = node->next)
        for (const char* text : std::array<const char*, 4>{
                 entry.name.c_str(), entry.ext.c_str(), entry.comment.get(), entry.category.get()})
            if (match_pattern(node->text.get(), text))
                return true;
    return false;
}

bool passes(int option, const filerec& entry) {
    switch (option) {
    case SEL_ALL:
    case SEL_FROM_PREVIOUS:
    case SEL_ADD_TO_PREVIOUS:
        return true;
    case SEL_DATES:
        return entry.date >= earliest_date && entry.date <= latest_date;
    case SEL_SIZES:
        // Both limits are included, as with the dates. A minimum above the maximum lets nothing
        // through.
        return entry.size >= smallest_size && entry.size <= largest_size;
    case SEL_NO_EXCEPTIONS:
        return !match_list(exception_list, entry.name, entry.ext);
    case SEL_NO_MEMBERS:
        return !entry.is_member();
    case SEL_ARCHIVES:
        return entry.is_member() || is_reader_extension(entry.ext);
    case SEL_ARCHIVE_NAME:
        return match_list(&archive_pattern, archive_of(entry).name, archive_of(entry).ext);
    case SEL_SEARCH:
        return holds_search_string(entry);
    }
    // A positive option passes what is singled out and a negative one passes the rest: for -3 a
    // matching disk gives true == false, which rejects the entry.
    return is_singled_out(option, entry) == (option > 0);
}

} // namespace

int select_files(selection_mode mode) {
    if (mode == SELECT_OPTIONS_SET && nsel_opts == 0) {
        what_prompt(0);
        return 1;
    }
    const answer asked = mode == SELECT_WITH_DIALOG ? run_dialog() : ask_values();
    const bool selected = asked == answer::accepted && run_selection();
    // Done after a cancelled or refused selection too, so no texts are held between commands. The
    // spec lists and zip_list are left as they are.
    for (option_value& value : values)
        value.text.reset();
    return selected ? 0 : 1;
}

void apply_selection() {
    // What is left in the list after the catalogue has changed points at other entries.
    const count_t previous = sel_valid ? nsel : 0;
    // Marks the members of the previous subset so that sel_match can recognise them without
    // searching the list. All marks are cleared first, since those of an earlier run may remain.
    if (sel_on(SEL_ADD_TO_PREVIOUS)) {
        for (count_t index = 0; index < nfiles; ++index)
            file_table[index].mark = 0;
        for (count_t position = 0; position < previous; ++position)
            file_table[selected_index(position)].mark = 1;
    }
    const bool narrowing = sel_on(SEL_FROM_PREVIOUS);
    nsel = 0;
    // Narrowing rewrites sel_list in place. This works because the write position never passes the
    // read position: of 4, 7, 9 with 7 rejected, 9 is read at position 2 and stored at position 1.
    // The old order survives narrowing; otherwise the list comes out in table order, each entry
    // once.
    for (count_t candidate = 0; candidate < (narrowing ? previous : nfiles); ++candidate)
        if (const count_t index = narrowing ? selected_index(candidate) : candidate;
            sel_match(index) == 0)
            sel_list[nsel++] = index;
}

int sel_match(count_t index) {
    const filerec& entry = file_table[index];
    // Comes before the test for the previous subset, so .ID entries are dropped from that as well.
    if (skip_id_entries && entry.is_id())
        return 1;
    if (sel_on(SEL_ADD_TO_PREVIOUS) && entry.mark)
        return 0;
    // An entry has to pass the options one after another, in the order typed, so the position of
    // SEL_SEARCH matters: with "12,17" the size range counts, with "17,12" it does not.
    for (int i = 0; i < nsel_opts; ++i) {
        if (!passes(sel_opts[i], entry))
            return 1;
        if (sel_opts[i] == SEL_SEARCH)
            break; // a search hit is not put to the options after it
    }
    return 0;
}

int get_selstr(std::string_view prompt, int width, bool pad, heap_text& out) {
    put_prompt(prompt);
    out = getname(width, true);
    if (pad && out && out.view().find('*') == std::string_view::npos)
        strcatn(width, out.get(), {std::string(width, ' ')});
    // After Esc `out` still holds whatever getname returned, so callers must go by the result.
    return esc_flag ? 1 : 0;
}

zip_node* get_zip() {
    zip_node* list = nullptr;
    // `link` points at the pointer the next node goes into, first the head and then each `next`,
    // so the first node needs no special case.
    for (zip_node** link = &list;; link = &(*link)->next) {
        put_text("Search string: ");
        const heap_text typed = getname(12, true);
        if (!typed)
            break;
        *link = heap_new<zip_node>();
        // The node is already linked when its text fails, so freeing the list releases it too, and
        // null is returned.
        if (!*link || !(*link)->text.assign(std::string("*").append(typed.view()))) {
            hit_any_key("Out of memory in get_zip", MSG_BOTTOM);
            free_ziplist(list);
            break;
        }
    }
    // Esc also discards the strings typed before it.
    if (esc_flag)
        free_ziplist(list);
    return list;
}

void free_ziplist(zip_node*& list) {
    // The head moves on before its node is deleted, and `list` ends as null, so a second call does
    // nothing.
    while (list)
        heap_delete(std::exchange(list, list->next));
}
