/*
 * Checks the file viewer that opens below the comment editor, from row 14 down, with its prompt on
 * the last row. A session enters the editor through EDIT_ALL and goes on by function keys, while
 * the label and files put in drive A decide what can be shown. Whatever the viewer does, the
 * editor's rows above it must stay as they were.
 */
#include "platform/stream.h"
#include "tests/catalog/comments/fixture.h"

namespace {

const std::string MORE = "          HOME for top-of-file, F10 to return, any other to continue";
const std::string AT_END = "          At end-of-file, HOME for top-of-file or F10 to return";

using ViewerScreen = EveryScreen;
INSTANTIATE_TEST_SUITE_P(, ViewerScreen, every_screen, screen_name);

TEST_P(ViewerScreen, PagesThroughAFileAndGivesTheEditorBack) {
    add_disk("WORK");
    add_subdir("\\DOCS");
    add_file("NOTES");
    label('A', "WORK");
    std::string text;
    for (int line = 0; line < 15; ++line)
        text += "line " + std::to_string(line) + "\r\n";
    put('A', "docs/notes", text);

    // 9 or 10 lines, so the 15 lines of the file fill one page and part of a second on either
    // screen.
    const int page = scr_rows - 15;
    const auto expect_page = [&](int first, const std::string& prompt) {
        // Copies first and prompt, because it runs only when the keys typed before it are taken,
        // after expect_page has returned.
        then([=] {
            for (int line = first; line < first + page; ++line)
                EXPECT_EQ(row(14 + line - first), line < 15 ? "line " + std::to_string(line) : "");
            EXPECT_EQ(row(scr_rows - 1), prompt);
            EXPECT_EQ(row(11), "New comment: typed");
        });
    };
    std::string editor;
    type(EDIT_ALL + "typed\r");
    then([&] { editor = screen(); });
    type("{F9}");
    expect_page(0, MORE);
    // x pages on; at the end of the file Esc and the space do nothing.
    type("x{Esc} ");
    expect_page(page, AT_END);
    type("{Home}");
    expect_page(0, MORE);
    session("{F10}");
    EXPECT_EQ(screen(), editor);
    // Column 13 follows the 13 characters of the category prompt, where Enter had moved the
    // cursor.
    EXPECT_EQ(video_cursor(), (screen_position{12, 13}));
}

TEST_P(ViewerScreen, ABinaryFileDisturbsNothing) {
    add_disk("WORK");
    add_file("DATA.BIN");
    std::string bytes = "\033[2J\033]0;title\a";
    // 7 and 256 have no common factor, so the steps pass through every byte value. Ctrl-Z is left
    // out because it ends the text, and the prompt would become AT_END.
    for (int n = 0; n < 3000; ++n)
        if (const char byte = static_cast<char>(n * 7); byte != CTRL_Z)
            bytes += byte;
    put('A', "DATA.BIN", bytes);
    session(EDIT_ALL);
    const std::string editor = rows(0, 13);
    session(EDIT_ALL + "{F9}  ");
    EXPECT_EQ(rows(0, 13), editor);
    EXPECT_EQ(row(scr_rows - 1), MORE);
    EXPECT_EQ(bells(), 0);
}

TEST_P(ViewerScreen, SaysWhyAFileCannotBeShown) {
    const std::string deep = '\\' + std::string(200, 'D');
    add_disk("WORK");
    add_file("A.ZIP");
    add_member("B.TXT");
    add_subdir(deep);
    add_file("C.TXT");
    put('A', "A.ZIP");
    const auto refused = [&](const std::string& moves, const std::string& message, char answer) {
        // This run without F9 gives the screen that a refusal must restore.
        session(EDIT_ALL + moves + "typed");
        const std::string editor = screen();
        EXPECT_THAT(session(EDIT_ALL + moves + "typed{F9}" + answer), HasSubstr(message));
        EXPECT_EQ(screen(), editor);
    };
    refused("{F4}", "Sorry, viewing member of archive members not implemented - hit", ' ');
    // "File A:" and 73 characters of the path fill 80 columns.
    refused("{F4}{F4}", "File A:" + deep.substr(0, 73) + '\n', ' ');
    // Fails one read only, so it is spent before the next case reads the label.
    fail(file_op::read, EIO);
    refused("", "Error reading file A:\\A.ZIP", ' ');
    label('A', "OTHER");
    refused("", "Wrong disk, label is OTHER       - hit", ' ');
    insert_disk('A', scratch / "none");
    refused("", "New comment: typed\n   category:\n\nError reading drive A:", 'n');
}

using Viewer = MenuSession;

// A row takes 79 characters, and a line end right after the 79th adds no empty row. High bits are
// stripped before lines are split, so 8D 8A becomes a line end.
TEST_F(Viewer, LinesAreTidiedAndBrokenWithoutLoss) {
    const std::string full(79, 'x');
    const struct {
        std::string file;
        bool strip;
        std::string page;
    } cases[] = {
        {"", false, "\n\n\n"},
        {"one\n\nno line end", false, "one\n\nno line end\n"},
        {full + "yz\nnext\n", false, full + "\nyz\nnext\n"},
        {full + "\r\nnext\n", false, full + "\nnext\n\n"},
        {" \t a \t\t b\0c\r\n\t \n"s, false, "a  b c\n\n\n"},
        {"wor\xE4\x8D\x8Anext", true, "word\nnext\n\n"},
        {"caf\x82\n\x1Ajunk", false, "caf\x82\n\n\n"},
    };
    add_disk("WORK");
    add_file("A.TXT");
    for (const auto& [file, strip, page] : cases) {
        put('A', "A.TXT", file);
        opt_strip_high_bit = strip;
        session(EDIT_ALL + "{F8}");
        EXPECT_EQ(rows(14, 16), page);
        EXPECT_EQ(row(24), AT_END);
    }
}

} // namespace
