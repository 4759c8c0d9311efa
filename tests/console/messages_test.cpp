/*
 * Checks how messages wait and questions are echoed, how file and drive trouble is put to the
 * user, and how raw input becomes key codes. Keys are queued before the call that needs them, so a
 * test also proves how many keys a call uses: one too many or too few shifts the answers of the
 * calls after it. Disk errors come from the fault hook or from changes to the directory that
 * stands for a drive. The keyboard tests run for both settings of opt_bios_kbd and expect the same
 * keys from each.
 */
#include "console/critical.h"
#include "console/keyboard.h"
#include "console/messages.h"
#include "platform/files.h"
#include "tests/console/fixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The host's own reading of standard input, before a test machine stands in for it.
const auto read_standard_input = host.read_input;

using Messages = BothMethods;
INSTANTIATE_TEST_SUITE_P(, Messages, testing::Values(SCR_DOS, SCR_VGA), method_name);

TEST_P(Messages, FollowTheirFlags) {
    // Any key ends the wait, but ^C also sets break_flag.
    type("{^C}");
    hit_any_key("waits");
    EXPECT_TRUE(break_flag);
    EXPECT_EQ(bells(), 1);
    // A notice does not wait, so no key is typed for it. MSG_HERE continues on the line of the
    // message before.
    hit_any_key("goes on", MSG_NOTICE);
    hit_any_key(", here", MSG_NOTICE | MSG_HERE);
    type("{PgDn}");
    EXPECT_EQ(hit_any_key("bottom", MSG_BOTTOM | MSG_QUIET), KEY_PGDN);
    EXPECT_EQ(bells(), 0);
    EXPECT_THAT(screen(), AllOf(StartsWith("waits - hit any key\ngoes on, here\n"),
                                EndsWith("\nbottom - hit any key\n")));
    EXPECT_EQ(attribute(0, 0), 0x0Fu);

    // With the alarm off and input redirected, the message must neither ring nor wait, and it
    // drops the "hit any key" text. No key is queued, so a wait would have nothing to read.
    alarm_off = 1;
    input_redirected = true;
    hit_any_key("unattended");
    EXPECT_EQ(row(24), "unattended");
    EXPECT_EQ(bells(), 0);
}

// Extended keys such as Up are passed over. Enter gives the usual answer if there is one and 13
// otherwise. Esc returns 27, yet echoes the usual answer. The cursor ends on a new line in every
// case.
TEST_P(Messages, AnswersAreEchoed) {
    const struct {
        int usual;
        const char* keys;
        int answer;
        const char* echo;
    } cases[] = {{NO_DEFAULT, "y", 'Y', "Y"},   {NO_DEFAULT, "{Enter}", 13, ""},
                 {NO_DEFAULT, "{^A}", 1, "^A"}, {'Q', "{Up}{Left}{Enter}", 'Q', "Q"},
                 {'Q', "x", 'X', "X"},          {'Q', "{Esc}", 27, "Q"}};
    for (const auto& c : cases) {
        clr_screen();
        type(c.keys);
        EXPECT_EQ(get_answer(c.usual), c.answer) << c.keys;
        EXPECT_EQ(row(0), c.echo) << c.keys;
        EXPECT_EQ(position(), (screen_position{1, 0}));
    }
}

TEST_P(Messages, YesOrNoInsistsOnAnAnswer) {
    // Shared out over the four calls: Enter for each of the first two, Esc and n for the third,
    // Enter and y for the last. Esc is not accepted as an answer, nor is Enter without a default,
    // so both bring the question up again.
    type("{Enter}{Enter}{Esc}n{Enter}y");
    EXPECT_FALSE(yes_no(DEFAULT_NO));
    EXPECT_TRUE(yes_no(DEFAULT_YES));
    EXPECT_FALSE(yes_no(DEFAULT_YES));
    EXPECT_TRUE(yes_no(NO_DEFAULT));
    EXPECT_THAT(screen(), HasSubstr("Y or N answer required: N\n\n\nY or N answer required: Y\n"));
}

TEST_F(ConsoleTest, PromptsForAScreenReaderGoThroughDosAtTheOutputPosition) {
    opt_dos_prompts = 1;
    cur_attr = 0x70; // only direct video would use this
    gotoxy(10, 3);
    put_prompt("spoken");
    // Has to follow right after the prompt, which proves that both ways of writing share one
    // output position. The colour tells them apart: 0x07 at column 10, 0x70 at column 17.
    put_text(" drawn");
    EXPECT_EQ(row(3), "          spoken drawn");
    EXPECT_EQ(attribute(3, 10), 0x07u);
    EXPECT_EQ(attribute(3, 17), 0x70u);
}

// The result is 0 when the name may be written and 1 when it may not.
TEST_F(ConsoleTest, OverwritingIsAskedAboutWhateverIsInTheWay) {
    const auto answer = [&](std::string name, const char* keys) {
        type(keys);
        // Passes the local copy of the name, because ok_to_write takes a buffer it can change.
        return ok_to_write(name.data());
    };
    write_file("locked", "");
    // Opening now fails for every file, so the question must be asked without being able to open
    // what is there. The pipe shows that a thing in the way need not be an ordinary file.
    fault = [](file_op op, const std::string&) { return op == file_op::open ? EACCES : 0; };
    ASSERT_EQ(mkfifo("pipe", 0600), 0);

    // Blanks at the end of a name are accepted; one in the middle is refused, and the blank typed
    // there dismisses the message.
    EXPECT_EQ(answer("NEW  ", ""), 0);
    EXPECT_EQ(answer("LOCKED", "n"), 1);
    EXPECT_THAT(shown(), HasSubstr("File LOCKED already exists, OK to overwrite it (Y/N)? N"));
    EXPECT_EQ(answer("pipe", "y"), 0);
    EXPECT_EQ(answer("A B", " "), 1);
    EXPECT_THAT(shown(),
                HasSubstr("You don't really want a blank in the middle\nof the file name do you?"));
}

TEST_F(ConsoleTest, ADriveThatIsNotReadyCanBeRetried) {
    fs::remove(drive('A'));
    // The y tries again while the drive is still missing, Esc is no answer, and n cancels with 1.
    type("y{Esc}n");
    EXPECT_EQ(Readychk("a:\\X"), 1);
    EXPECT_THAT(
        shown(),
        HasSubstr(
            "Error reading drive A:, is disk properly inserted?\nHit Y to retry, N to cancel operation:"));

    // Runs when the program gets to this point in the queue, so the drive comes back just before y
    // asks for a retry.
    then([&] { fs::create_directory(drive('A')); });
    type("y");
    EXPECT_EQ(Readychk("A:"), 0);
    fs::permissions(drive('A'), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(Readychk("A:"), 0); // write protection is for the write to find
    EXPECT_EQ(Readychk("FILE"), 0);

    // '!' is not drive A, though their low bits are the same.
    for (const std::string drive : {"Q:", "!:"}) {
        // One key for the message; an invalid letter is not offered a retry.
        type(" ");
        EXPECT_EQ(Readychk(drive), 1);
        EXPECT_THAT(shown(),
                    HasSubstr("Readychk: Invalid drive mode letter " + drive + " - hit any key"));
    }
}

// Readychk captures errors for itself. It must not end the capture begun by crit_hook, or the
// failed create after it would go unrecorded.
TEST_F(ConsoleTest, AnInnerCheckLeavesTheOuterCaptureInForce) {
    fault = [](file_op op, const std::string&) { return op == file_op::create ? EROFS : 0; };
    crit_hook();
    ASSERT_EQ(Readychk("A:"), 0);
    dos_create("A:X", stream_mode::binary);
    crit_unhook();
    // Codes count from 1, with 0 for no error, hence the subtraction. The recorded error can still
    // be read after the capture has ended.
    EXPECT_STREQ(crit_names.at(crit_read() - 1), "Write protect");

    crit_clear();
    // Fails like the first one, but outside a capture, so nothing is recorded.
    dos_create("A:X", stream_mode::binary);
    EXPECT_EQ(crit_read(), 0);
}

class Keyboard : public ConsoleTest, public testing::WithParamInterface<bool> {
protected:
    Keyboard() { opt_bios_kbd = GetParam(); }

    // Puts keys in the input before the program asks, then polls, as happens during long work.
    // Polling more often than there are keys does nothing further.
    void poll(std::string_view keys, int times) {
        type_ahead(keys);
        while (times-- > 0)
            poll_keys();
    }
    // Sends a terminal's mouse report, with column and row counted from 1. Button 0 is left and 2
    // is right; 35 means movement with no button held.
    void mouse(int what, int col, int row) {
        send("\033[<" + std::to_string(what) + ';' + std::to_string(col) + ';' +
             std::to_string(row) + 'M');
    }
};
INSTANTIATE_TEST_SUITE_P(, Keyboard, testing::Bool(),
                         [](const auto& test) { return test.param ? "Bios" : "Dos"; });

TEST_P(Keyboard, RemapsKeysAsConfigured) {
    opt_swap_pages = opt_ibm_fkeys = 1;
    // PgUp arrives as PgDn, and F2 arrives as 0x4000, the code of F6. F10 has no substitute and
    // stays as it is.
    type("{PgUp}{F1}{F2}{F10}{Alt+a}{Alt+z}");
    for (const int key : {+KEY_PGDN, 0x3B00, 0x4000, +KEY_F10})
        EXPECT_EQ(getkey(), key);
    EXPECT_EQ(alt_macro(getkey()), 0);
    EXPECT_EQ(alt_macro(getkey()), 25);
    // The first three codes lie just outside the rows of letter keys, for example 0x1A right after
    // P at 0x19, and a plain letter is no macro key.
    for (const int key : {0x1A00, 0x0F00, 0x3300, +'a'})
        EXPECT_EQ(alt_macro(key), -1);
}

TEST_P(Keyboard, PollingKeepsAllEightBitsOfAKey) {
    // Cut to seven bits, 9Bh would become 1Bh, which is Esc and would stop the program; 80h would
    // become 0 and look like the start of an extended key.
    type_ahead("\xC3\xAC\xC2\xA2\xC3\x87{Up}"); // 8Dh, 9Bh and 80h in the code page
    for (int i = 0; i < 3; ++i)
        poll_keys();
    EXPECT_FALSE(stop_flag);
    for (const int key : {0x8D, 0x9B, 0x80, +KEY_UP})
        EXPECT_EQ(getkey(), key);
}

TEST_P(Keyboard, PollingPausesAndStops) {
    // These are the keys that come while polling is paused, unlike those poll puts in ahead.
    type("x{Down}");
    poll("a{^S}{^S}", 2); // the second ^S ends the pause
    poll("{^S}", 1);      // x ends it and is dropped
    poll("{^S}", 1);      // an extended key ends it and is kept
    EXPECT_EQ(getkey(), 'a');
    EXPECT_EQ(getkey(), KEY_DOWN);
    EXPECT_FALSE(stop_flag || break_flag);

    // Six polls for six keys. Esc throws away the four letters before it but not the k after it.
    poll("lost{Esc}k", 6);
    EXPECT_TRUE(stop_flag && break_flag);
    EXPECT_EQ(getkey(), 'k');
}

// Polling 26 keys without reading any must not drop one, and a ^C behind as many unread keys must
// still be noticed.
TEST_P(Keyboard, AFullTypeAheadBufferLosesNothing) {
    const std::string keys = "abcdefghijklmnopqrstuvwxyz";
    poll(keys, 30);
    for (const char key : keys)
        EXPECT_EQ(getkey(), key);

    poll(keys + "{^C}", 30);
    EXPECT_TRUE(stop_flag);
}

// The first report only sets the starting point. From column 1 to 10 is too little for a key; the
// next report, at column 11 and one row down, gives Right and Down. The right button gives Enter
// before the movement back to the start, which leaves each pass beginning at the same place.
TEST_P(Keyboard, TheMouseMakesKeys) {
    opt_mouse = 1;
    // The middle value and both extremes of the setting must behave alike.
    for (const word sensitivity : {50, 0, 0xFFFF}) {
        mouse_sens = sensitivity;
        mouse(35, 1, 1);
        mouse(35, 10, 1); // nine columns: not far enough
        mouse(0, 10, 1);
        mouse(35, 11, 2);
        mouse(2, 1, 1);
        type("k");
        for (const int key : {+' ', +KEY_RIGHT, +KEY_DOWN, +KEY_ENTER, +KEY_LEFT, +KEY_UP, +'k'})
            EXPECT_EQ(getkey(), key) << sensitivity;
    }
    EXPECT_THAT(standard_output, HasSubstr("\033[?1003h"));
    // Takes effect at the next getkey, which is why a key is typed; only then is the terminal told
    // to stop reporting.
    opt_mouse = 0;
    type("k");
    getkey();
    EXPECT_THAT(standard_output, HasSubstr("\033[?1003l"));
}

TEST_P(Keyboard, AMissingMouseIsReportedOnce) {
    input_is_terminal = false;
    opt_mouse = 1;
    // The blank dismisses the message and k is the key returned. Clearing opt_mouse keeps the
    // message from coming again.
    type(" k");
    EXPECT_EQ(getkey(), 'k');
    EXPECT_EQ(opt_mouse, 0);
    EXPECT_THAT(screen(), HasSubstr("Mouse driver not installed"));
}

// Each key as the manual's table writes it for printf, read from a file as the program reads one:
// the keys the keyboard sends, before the layout settings map them.
TEST_P(Keyboard, KeysFromAFileAreTheKeysTheManualGivesForThem) {
    const struct {
        const char* written;
        // An extended key is a zero byte and its scan code: Q is 51h, which gives PgDn. The last
        // row has several keys, as its bytes must not be joined into one.
        std::vector<int> keys;
    } cases[] = {
        {"\\000Q", {KEY_PGDN}},
        {"\\000I", {KEY_PGUP}},
        {"\\000H", {KEY_UP}},
        {"\\000P", {KEY_DOWN}},
        {"\\000K", {KEY_LEFT}},
        {"\\000M", {KEY_RIGHT}},
        {"\\000G", {KEY_HOME}},
        {"\\000O", {KEY_END}},
        {"\\000R", {KEY_INS}},
        {"\\000S", {KEY_DEL}},
        {"\\000;", {KEY_F1}},
        {"\\000<", {KEY_F2}},
        {"\\000=", {KEY_F3}},
        {"\\000>", {KEY_F4}},
        {"\\000?", {KEY_F5}},
        {"\\000@", {KEY_F6}},
        {"\\000A", {KEY_F7}},
        {"\\000B", {KEY_F8}},
        {"\\000C", {KEY_F9}},
        {"\\000D", {KEY_F10}},
        {"\\000u", {KEY_CTRL_END}},
        {"\\000T", {KEY_SHIFT_F1}},
        {"\\000h", {KEY_ALT_F1}},
        {"\\r", {KEY_ENTER}},
        {"\\033", {KEY_ESC}},
        {"\\b", {KEY_BACKSPACE}},
        {"\\006", {ctrl('F')}},
        {"\\021", {ctrl('Q')}},
        // A terminal's sequence is no key from a file.
        {"\\033[6~", {KEY_ESC, '[', '6', '~'}},
    };
    std::string written;
    for (const auto& c : cases)
        written += c.written;
    // The shell's printf turns the escapes into bytes, so the notation is tested along with the
    // reading.
    ASSERT_EQ(run_command("printf '" + written + "' >keys").status, 0);
    const int file = open("keys", O_RDONLY);
    // Puts the file in place of standard input; the copy stays open after the original descriptor
    // is closed.
    ASSERT_EQ(dup2(file, STDIN_FILENO), STDIN_FILENO);
    close(file);
    input_is_terminal = false;
    // Goes back to the host's own reading, since queued keys would bypass the file.
    host.read_input = read_standard_input;

    for (const auto& c : cases)
        for (const int key : c.keys)
            EXPECT_EQ(getkey(), key) << c.written;
    // The file is used up by now, so waiting for a key has to end the program instead of blocking.
    EXPECT_EQ(exit_status_of([] { getkey(); }), 1);
    EXPECT_EQ(standard_error, "End of input while waiting for a key\n");
}

} // namespace
