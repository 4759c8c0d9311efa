/*
 * Walks the user through the selected entries, one screen for each, to type a comment and a
 * category. addcom() gets the selection and the buffers, then run_pass() steps a position through
 * the selection while edit_entry() feeds the key that ends each field edit to handle(). The
 * outcome handed back decides whether the same entry stays, the next one comes up or the editor
 * closes. A text reaches the database only through store(); until then it lives in the typed
 * buffers, which are emptied for every entry, while the copy buffers last as long as the editor.
 */
#include "catalog/comments/editor.h"

#include "catalog/comments/editscreen.h"
#include "catalog/comments/viewer.h"
#include "catalog/model/settings.h"
#include "catalog/query/select.h"
#include "catalog/query/sort.h"
#include "console/display.h"
#include "console/editor.h"
#include "console/keyboard.h"
#include "console/macros.h"
#include "console/messages.h"
#include "console/text.h"

namespace {

constexpr const char* OUT_OF_MEMORY = "Out of memory in addcom";

// Kept outside the editor object, so the help the user chose last is shown again on the next
// visit.
help_panel panel = HELP_KEYS;

// The comment or the category: what is being typed for it, and what was stored last.
struct text_field {
    // A pointer to member, so that the same code serves filerec::comment and filerec::category.
    heap_text filerec::*stored;
    int line; // of the two that each pair of texts takes on the screen
    int limit;
    heap_array<char> typed{};
    heap_array<char> copy{};

    // The extra byte holds the terminating null. Both arrays get the same size, which store()
    // relies on when it copies one over the other.
    bool allocate() { return copy.allocate(limit + 1) && typed.allocate(limit + 1); }
    std::string_view text() const { return typed.data(); }
    void clear() { typed[0] = '\0'; }

    void append(std::string_view more) {
        strcatn(limit, typed.data(), {more});
        show_text(NEW_ROW + line, text());
    }

    void show(const filerec& entry) const {
        show_text(COPY_ROW + line, copy.data());
        show_text(CURRENT_ROW + line, (entry.*stored).view());
        show_text(NEW_ROW + line, text());
    }

    // Returns the key that ended the edit, for handle() to act on; the text itself stays in typed.
    int edit() {
        return edit_field(limit, text_width(), TEXT_COLUMN, NEW_ROW + line, typed.data(),
                          EDIT_AT_END | EDIT_ANY_EXTENDED | EDIT_BEEP);
    }

    // Replaces what was typed. The entry's own text goes before the copy buffer, so one key serves
    // both to amend an existing text and to repeat the last one stored.
    void recall(const filerec& entry) {
        clear();
        append(entry.*stored ? (entry.*stored).get() : copy.data());
    }

    // False, with the entry's text as it was, when memory is short.
    bool store(filerec& entry) {
        // A blank field means "leave as it is", not "remove": a stored text goes away only through
        // erase(). The copy buffer keeps its contents too.
        if (rtrim(typed.data()) == 0)
            return true;
        if (!set_text(entry.*stored, text()))
            return false;
        db_dirty = true;
        // Copied only after set_text() has succeeded, so the copy buffer always repeats a text
        // that really went into an entry.
        std::copy_n(typed.data(), typed.size(), copy.data());
        return true;
    }

    // Does nothing for an entry without a text, so the database is not marked as changed for no
    // reason.
    void erase(filerec& entry) const {
        if (!(entry.*stored))
            return;
        (entry.*stored).reset();
        db_dirty = true;
        show_deleted(CURRENT_ROW + line);
    }
};

// stay keeps editing the same entry, advance moves one step in the current direction, and leave
// ends the pass and the editor with it.
enum class outcome { stay, advance, leave };

struct comment_editor {
    text_field comment{&filerec::comment, 0, max_comment};
    text_field category{&filerec::category, 1, LONGEST_NEW_CATEGORY};
    // Points into this same object, so a copied or moved editor would go on editing the fields of
    // the one it came from.
    text_field* target = &comment;
    count_t position = 0;
    bool forward = true;

    // Looked up anew from position at each call; position must be below nsel.
    filerec& entry() const { return file_table[selected_index(position)]; }

    void show_panel() const {
        comment_keys(panel);
        show_insert(insert_mode, 0, 0);
        show_direction(forward);
    }

    void redraw() const {
        addcom_screen();
        show_panel();
        show_file();
    }

    void show_file() const {
        show_entry(entry());
        comment.show(entry());
        category.show(entry());
    }

    // Asks only when something has been typed. After a refusal the typed texts are still there and
    // redraw() shows them again, but the cursor goes back to the comment whichever field it was
    // in.
    bool discard_ok() {
        if (comment.text().empty() && category.text().empty())
            return true;
        hit_any_key("Discard text entered in new comment/category fields? ",
                    MSG_BOTTOM | MSG_NOTICE);
        const bool agreed = yes_no(NO_DEFAULT);
        target = &comment;
        redraw(); // the answer has scrolled the screen
        return agreed;
    }

    // The comment goes first, so when memory runs out on the category, the comment has already
    // been stored and stays. Leaving then ends the pass without a question about more files.
    outcome store() {
        if (comment.store(entry()) && category.store(entry()))
            return outcome::advance;
        hit_any_key(OUT_OF_MEMORY, MSG_BOTTOM);
        return outcome::leave;
    }

    void recall(text_field& field) {
        field.recall(entry());
        target = &field;
    }

    void expand_macro(int key) {
        const int macro = alt_macro(key);
        if (macro < 0) {
            beep();
            return;
        }
        // Macros pile up in the category with a separator: "GAMES" followed by a macro "OLD" gives
        // "GAMES, OLD". No separator is put into an empty field, nor where its two characters
        // would exceed the limit.
        const auto length = std::ssize(category.text());
        if (length > 0 && length + 2 <= category.limit)
            category.append(", ");
        category.append(macro_table[macro]);
        target = &category;
    }

    // The function keys come as they lie in one row, whichever layout the user presses them in.
    outcome handle(int key) {
        switch (key) {
        case KEY_ENTER:
            target = target == &comment ? &category : &comment;
            break;
        case ctrl('R'):
            target = &comment;
            redraw();
            break;
        case KEY_F1:
            recall(comment);
            break;
        case KEY_F2:
            recall(category);
            break;
        case KEY_F3:
            // The comment comes last because recall() also moves the cursor to its field, and
            // editing should go on in the comment.
            recall(category);
            recall(comment);
            break;
        case KEY_F4:
            return discard_ok() ? outcome::advance : outcome::stay;
        case KEY_F5:
            return store();
        case KEY_F6:
            comment.erase(entry());
            break;
        case KEY_F7:
            category.erase(entry());
            break;
        case KEY_F8:
            // Moves nowhere by itself; the new direction counts from the next advance.
            forward = !forward;
            show_direction(forward);
            break;
        case KEY_F9:
            view_file(selected_index(position));
            redraw(); // a long message, or a question about the drive, scrolls the screen
            break;
        case KEY_F10:
            return discard_ok() ? outcome::leave : outcome::stay;
        case KEY_SHIFT_F1:
        case KEY_ALT_F1:
            panel = panel == HELP_KEYS ? HELP_MACROS : HELP_KEYS;
            show_panel();
            break;
        default:
            // Any other key that ends an edit is taken for a macro key, and expand_macro() beeps
            // if it is none.
            expand_macro(key);
        }
        return outcome::stay;
    }

    outcome edit_entry() {
        comment.clear();
        category.clear();
        target = &comment;
        show_file();
        outcome result = outcome::stay;
        while (result == outcome::stay)
            result = handle(target->edit());
        return result;
    }

    // False when the editor was left before the selection ran out.
    bool run_pass() {
        // The direction would otherwise carry over from the previous pass. Still set to backward,
        // the first advance from entry 0 would wrap around and end the new pass at once.
        forward = true;
        addcom_screen();
        show_panel();
        // A step back from the first entry wraps around to beyond the last.
        for (position = 0; position < nsel; forward ? ++position : --position)
            if (edit_entry() == outcome::leave)
                return false;
        // Also reached by stepping back from the first entry, and at once when nothing is
        // selected.
        return true;
    }
};

// After a pass: true when the user has selected more files.
bool select_more(int mode) {
    // A further filespec is asked for only if the selection was made here and by names alone.
    if (mode != COMMENT_ASK || nsel_opts != 1 || sel_opts[0] != SEL_NAMES) {
        hit_any_key("No more files match specification", MSG_BOTTOM | MSG_QUIET);
        return false;
    }
    set_color(COLOR_NORMAL);
    clear_lines(PANEL_ROW, scr_rows - 1);
    prompt_strings({"No more matching files, enter new filespec or ", "ESC", "\n"});
    return select_files(SELECT_OPTIONS_SET) == 0 && sort_options(SORT_KEYS_SET) == 0;
}

} // namespace

void addcom(int mode) {
    if (no_disks())
        return;
    skip_id_entries = backup_check = false;
    // With COMMENT_SELECTED neither question is asked, and the pass runs over sel_list in its
    // present order.
    if (mode == COMMENT_ASK && (select_files(SELECT_WITH_DIALOG) || sort_options(SORT_ASK)))
        return;

    insert_mode = false;
    comment_editor editor;
    if (!editor.comment.allocate() || !editor.category.allocate()) {
        hit_any_key(OUT_OF_MEMORY, MSG_BOTTOM);
        return;
    }
    // run_pass() is tested first, so a user who leaves the editor is not asked for more files. The
    // same editor serves the passes, which lets the copy buffers carry over from one selection to
    // the next.
    while (editor.run_pass() && select_more(mode)) {
    }
    set_color(COLOR_NORMAL);
}
