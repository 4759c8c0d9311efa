/*
 * Checks the path of a key from terminal bytes to a DOS code and the path of a screen cell back to
 * terminal bytes. The decoder, the renderer and the video memory are called directly, while input
 * and console cases run in a MachineTest fixture that feeds bytes with send() and collects
 * standard_output and standard_error. Video cells are state shared by the console and renderer
 * cases: video_put() or con_write() changes them, and a screen_renderer or terminal_flush() turns
 * them into escape sequences and UTF-8. The Host case puts a pipe in place of the process's own
 * standard input.
 */
#include "platform/conout.h"
#include "platform/input.h"
#include "platform/keydecode.h"
#include "platform/render.h"
#include "platform/terminal.h"
#include "tests/support/fixture.h"

#include <array>
#include <regex>

#include <unistd.h>

namespace {

// Removes sequences that end in H, J or m, which move, erase and colour. Private ones such as
// "\033[?1049l" stay, because '?' is not in the bracket expression.
std::string without_sequences(const std::string& bytes) {
    return std::regex_replace(bytes, std::regex("\033\\[[0-9;]*[HJm]"), "");
}

// Keys without a character have their scan code in the high byte and zero in the low one, so
// cursor up is 0x4800. The table pairs complete input with the expected code.
TEST(KeyDecoding, KnowsTheSequencesOfCommonTerminals) {
    const std::pair<std::string, int> cases[] = {
        {"a", 'a'},
        {"\r", 13},
        {"\177", 8},
        {"\003", 3},
        {"\033[A", 0x4800},
        {"\033OB", 0x5000},
        {"\033[C", 0x4D00},
        {"\033[D", 0x4B00},
        {"\033[H", 0x4700},
        {"\033[1~", 0x4700},
        {"\033[7~", 0x4700},
        {"\033OF", 0x4F00},
        {"\033[4~", 0x4F00},
        {"\033[2~", 0x5200},
        {"\033[3~", 0x5300},
        {"\033[5~", 0x4900},
        {"\033[6~", 0x5100},
        {"\033OP", 0x3B00},
        {"\033[[E", 0x3F00},
        {"\033[15~", 0x3F00},
        {"\033[17~", 0x4000},
        {"\033[21~", 0x4400},
        {"\033[1;5D", 0x7300},
        {"\033[1;5C", 0x7400},
        {"\033[1;5F", 0x7500},
        {"\033[8^", 0x7500},
        {"\033[4;5~", 0x7500},
        {"\033[8;5~", 0x7500},
        // Shift-F1 and Alt-F1, each in the ways it is sent; F5 is not to be taken for Shift-F5.
        {"\033[1;2P", 0x5400},
        {"\033O2P", 0x5400},
        {"\033[11;2~", 0x5400},
        {"\033[23~", 0x5400},
        {"\033[25~", 0x5400},
        {"\033[1;3P", 0x6800},
        {"\033[1;9P", 0x6800},
        {"\033\033OP", 0x6800},
        {"\033\033[11~", 0x6800},
        {"\033\033[[A", 0x6800},
        {"\033[15;2~", 0x5800},
        {"\033[1;2D", 0x4B00},
        {"\033a", 0x1E00},
        {"\033Z", 0x2C00},
        {"\033O", 0x1800},
        {"\033", 27},
        {"\xC3\xA9", 0x82},
        {"\xE2\x96\x88", 0xDB},
        // Swallowed whole: F12, a cursor report, a character the code page lacks, a broken one.
        {"\033[24~", 0},
        {"\033[?1;2u", 0},
        {"\xE2\x82\xAC", 0},
        {"\xFF", 0},
    };
    for (const auto& [bytes, code] : cases) {
        // True says that no more bytes follow, which settles the ambiguous beginnings: a lone
        // "\033" is then Escape, 27, and "\033O" is Alt-O, 0x1800.
        const input_event event = decode_input(bytes, true);
        EXPECT_EQ(event.code, code) << testing::PrintToString(bytes);
        // The length must cover the input even where the code is 0; otherwise the tail of an
        // unknown sequence would be read as typed characters.
        EXPECT_EQ(event.length, bytes.size()) << testing::PrintToString(bytes);
    }
    // With false more bytes may still come, and length 0 asks the caller to keep what it has and
    // try again later.
    for (const char* beginning : {"\033", "\033[", "\033[1;", "\033O", "\xC3"})
        EXPECT_EQ(decode_input(beginning, false).length, 0u);
}

TEST(KeyDecoding, KnowsEveryFunctionKeyAsEachTerminalSendsIt) {
    // F1 to F5 as xterm and tmux, terminals of the VT220 kind and the Linux console send them;
    // F6 to F10 come alike from all of them.
    const std::array<std::string, 5> styles[] = {
        {"\033OP", "\033OQ", "\033OR", "\033OS", "\033[15~"},
        {"\033[11~", "\033[12~", "\033[13~", "\033[14~", "\033[15~"},
        {"\033[[A", "\033[[B", "\033[[C", "\033[[D", "\033[[E"},
    };
    const std::string upper[] = {"\033[17~", "\033[18~", "\033[19~", "\033[20~", "\033[21~"};
    for (const auto& lower : styles) {
        for (int key = 0; key < 10; ++key) {
            // Keys count from 0: key 6 is F7, takes upper[1], "\033[18~", and must give 0x3B00 +
            // 0x600 = 0x4100.
            const std::string bytes = key < 5 ? lower[key] : upper[key - 5];
            const input_event event = decode_input(bytes, true);
            EXPECT_EQ(event.code, 0x3B00 + key * 0x100) << testing::PrintToString(bytes);
            EXPECT_EQ(event.length, bytes.size()) << testing::PrintToString(bytes);
        }
    }
}

using Input = MachineTest;

// The two pieces join to "\033[1;5D", code 0x7300. The DOS calls hand it out as 0 and then 0x73,
// and only after that comes the 'x' that arrived in the same piece. With nothing left the poll
// gives -1.
TEST_F(Input, ASequenceMayArriveInPiecesAndDosSeesItAsTwoBytes) {
    send("\033[1");
    send(";5Dx");
    EXPECT_EQ(dos_read_char(), 0);
    EXPECT_EQ(dos_poll_char(), 0x73);
    EXPECT_EQ(bios_read_key(), 'x');
    EXPECT_EQ(dos_poll_char(), -1);
}

TEST_F(Input, RedirectedBytesAreTakenAsTheyAreAndTheirEndEndsTheProgram) {
    input_is_terminal = false;
    // The s suffix keeps the zero byte, at which a plain literal would end. Escape and 'a' stay
    // two keys here, not Alt-A, while 0 followed by 0x48 is joined to 0x4800.
    send("\033a\0\x48"s);
    EXPECT_EQ(bios_read_key(), 27);
    EXPECT_EQ(bios_read_key(), 'a');
    EXPECT_EQ(bios_read_key(), 0x4800);
    EXPECT_EQ(exit_status_of(bios_read_key), 1);
    EXPECT_THAT(standard_error, HasSubstr("End of input"));
    // Mode 1036 is saved before it is set and restored later, and leaving the alternate screen
    // comes last, even when the program ends from inside a key read.
    EXPECT_THAT(standard_output, AllOf(StartsWith("\033[?1036s\033[?1036h"),
                                       HasSubstr("\033[?1036r"), EndsWith("\033[?1049l")));
}

// The signal may come after the program has looked for one and before it waits: the wait ends at
// once all the same, and the key that came with it is read next.
TEST(Host, ASignalJustBeforeAWaitForInputEndsIt) {
    std::array<int, 2> keyboard{};
    ASSERT_EQ(pipe(keyboard.data()), 0);
    // Keeps the real standard input open under another number, so that it can be put back at the
    // end.
    const int terminal = dup(STDIN_FILENO);
    dup2(keyboard[0], STDIN_FILENO);
    ASSERT_EQ(write(keyboard[1], "x", 1), 1);
    host.wake_input();
    std::array<char, 4> bytes{};
    // The wake-up wins over the waiting "x": the call returns 0 and takes no byte. The next call
    // finds the wake-up used up and reads the "x".
    EXPECT_EQ(host.read_input(bytes.data(), 2, WAIT_FOREVER), 0);
    EXPECT_EQ(host.read_input(bytes.data(), 2, WAIT_FOREVER), 1);
    ASSERT_EQ(write(keyboard[1], "y", 1), 1);
    // Reads behind the "x". The array starts zeroed and has four bytes, so the text made from it
    // below is terminated.
    EXPECT_EQ(host.read_input(bytes.data() + 1, 2, WAIT_FOREVER), 1);
    EXPECT_EQ(std::string(bytes.data()), "xy");
    dup2(terminal, STDIN_FILENO);
    for (const int fd : {terminal, keyboard[0], keyboard[1]})
        close(fd);
}

using Console = MachineTest;

TEST_F(Console, ObeysAnsiSequencesAndWrapsAtOnce) {
    // After the clear, "abcdef" leaves the cursor in column 6, two backspaces take it to 4, where
    // the erase removes "ef", and two steps right bring it back to 6 for the X. Red on blue with
    // bold is 0x1C: background 1, foreground 4 plus 8 for bright. The unknown 50 changes nothing.
    con_write("junk\033[H\033[2Jabcdef\b\b\033[K\033[2C\033[0;1;1;31;44;50mX\033[0m");
    EXPECT_EQ(row(0), "abcd  X");
    EXPECT_EQ(attribute(0, 6), 0x1Cu);

    // The position is clamped to the bottom right corner. Writing there wraps immediately and
    // scrolls, so the Z ends up in row 23 with the cursor at the start of row 24.
    con_write("\033[99;999HZ");
    EXPECT_EQ(row(23), std::string(79, ' ') + 'Z');
    EXPECT_EQ(video_cursor(), (screen_position{24, 0}));
}

TEST_F(Console, PassesItsBytesOnWhenOutputIsRedirected) {
    output_is_terminal = false;
    // This cell must not show in the output: with redirected output neither the flush nor the
    // release adds anything, and 0xC9 is not turned into UTF-8.
    video_put(0, make_cell('D', 7));
    con_write("\033[2J\xC9text\r\n");
    terminal_flush();
    terminal_release();
    EXPECT_EQ(standard_output, "\033[2J\xC9text\r\n");
}

// A terminal without an alternate screen ignores mode 1049: only a clear leaves it without the
// menu, with the cursor at the top for the shell's prompt.
TEST_F(Console, LeavesTheScreenClearAlsoWhereThereIsNoAlternateScreen) {
    video_put(0, make_cell(0xC9, 0x1F));
    terminal_flush();
    // Marks where drawing ended, so that the pattern below sees only what the release sends.
    // Colours are reset before the clear because many terminals erase with the current background.
    const std::size_t drawn = standard_output.size();
    ASSERT_THAT(standard_output, HasSubstr("╔"));
    terminal_release();
    EXPECT_THAT(standard_output.substr(drawn),
                testing::ContainsRegex("\033\\[0m.*\033\\[H\033\\[2J.*\033\\[\\?1049l$"));
}

TEST(Video, ClipsEveryWrite) {
    video_resize({0, 100000});
    ASSERT_EQ(video_size(), DEFAULT_SCREEN);
    // 2000 is the first index past 25 * 80 cells, and doubling 1 << 30 overflows a 32-bit int.
    for (const int index : {-1, 2000, 1 << 30}) {
        video_put(index, make_cell('x', 7));
        video_set_attribute(index, 1);
    }
    // Covers indexes -5 to 0, of which only cell 0 exists; the next fill likewise reaches only
    // cell 1999, the last one.
    video_fill(-5, 6, make_cell('<', 7));
    video_fill(1999, 500, make_cell('>', 7));
    EXPECT_EQ(test_machine::screen(), "<" + std::string(24, '\n') + std::string(79, ' ') + ">\n");
}

TEST(Renderer, NeverSendsAControlByteOfTheScreen) {
    for (int byte = 0; byte < 256; ++byte)
        video_put(byte, make_cell(byte, 7));
    // A new renderer has sent nothing yet, so its first update draws the whole screen.
    const std::string text = without_sequences(screen_renderer().update(DEFAULT_SCREEN));
    EXPECT_THAT(text, AllOf(StartsWith(" ☺☻♥"), HasSubstr("←"), HasSubstr("~⌂Çü"), HasSubstr("╔")));
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // UTF-8 writes the control characters U+0080 to U+009F as 0xC2 and a byte below 0xA0. At
        // the last byte text[i + 1] is the string's terminating zero, which may be read.
        const bool c1_control = byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
        EXPECT_TRUE(byte >= 0x20 && byte != 0x7F && !c1_control) << i;
    }
}

TEST(Renderer, SendsOnlyWhatChanged) {
    screen_renderer renderer;
    renderer.update(DEFAULT_SCREEN);
    EXPECT_EQ(renderer.update(DEFAULT_SCREEN), "");
    // Cell 165 is 2 * 80 + 5, sent as row 3, column 6. Attribute 0x9E is blink, blue background
    // and bright yellow: 5, 44 and 1;93. The second cell follows in the same run without another
    // move or colour, and the cursor then returns to its place.
    video_put(165, make_cell('o', 0x9E));
    video_put(166, make_cell('k', 0x9E));
    EXPECT_EQ(renderer.update(DEFAULT_SCREEN), "\033[3;6H\033[0;5;1;93;44mok\033[1;1H");
    EXPECT_THAT(renderer.update({30, 100}), HasSubstr("\033[2J"));
}

TEST(Renderer, KeepsTheBottomRowVisibleOnAShortTerminal) {
    const auto first_column = [] {
        // One column gives one letter per row, and 24 rows are one fewer than the screen has, so
        // the string shows which row was left out.
        std::string letters = without_sequences(screen_renderer().update({24, 1}));
        std::erase(letters, ' ');
        return letters;
    };
    for (int row = 0; row < 25; ++row)
        video_put(row * 80, make_cell('a' + row, 7));
    video_set_cursor({24, 0});
    EXPECT_EQ(first_column(), "bcdefghijklmnopqrstuvwxy");
    // With the cursor on the bottom row the top row is dropped first. Once row 3 is blank, that
    // one is dropped instead and 'a' is visible again.
    video_put(3 * 80, make_cell(' ', 7));
    EXPECT_EQ(first_column(), "abcefghijklmnopqrstuvwxy");
}

} // namespace
