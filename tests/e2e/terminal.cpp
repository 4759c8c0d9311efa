/*
 * Drives an interactive program by sending keys to a tmux pane and polling the text that the pane
 * shows. Each wait here runs through wait_until, so a test goes on soon after the expected state
 * appears and throws when it does not come. The script written by start ties the rest together: it
 * leaves the process id for send_signal and prints the closing line that see_exit waits for.
 */
#include "tests/e2e/terminal.h"

#include <chrono>
#include <thread>

namespace {

// Throws, saying what did not come, when `done` has not come true in 30 seconds.
void wait_until(const std::function<bool()>& done, const std::function<std::string()>& failure) {
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + 30s;
    while (!done()) {
        // Checked only after a failed try, so the condition gets one more look after the last
        // sleep.
        if (steady_clock::now() > deadline)
            throw std::runtime_error(failure());
        std::this_thread::sleep_for(20ms);
    }
}

} // namespace

TerminalTest::TerminalTest(int rows) {
    tmux("-f /dev/null new-session -d -x 80 -y " + std::to_string(rows) + " -c " +
         shell_word(scratch.path) + " env PS1='ready> ' bash --norc --noprofile +o history");
    see("ready>");
}

TerminalTest::~TerminalTest() {
    // The socket named in tmux() belongs to this fixture, so no other server is ended.
    tmux("kill-server");
}

std::string TerminalTest::tmux(const std::string& arguments) {
    // The first call starts the server and the pane's shell inherits its environment, so variables
    // set by whoever runs the tests are dropped here.
    return run_command(
               "env -u TMUX -u MORVCNF -u MORVDIR -u MRVDISP -u MRVDRIVE_C -u COMSPEC LC_ALL=C.UTF-8 tmux -u -S " +
               shell_word(scratch / "tmux") + ' ' + arguments)
        .output;
}

void TerminalTest::start(const std::string& environment, const std::string& arguments) {
    const fs::path examples = fs::path(SOURCE_DIR) / "examples";
    // The inner sh writes its own id and then becomes the program through exec, so pid names the
    // program itself. The caller's environment comes last in the export and so can replace a
    // sample drive, as MRVDRIVE_A=disk does.
    write_script(
        scratch / "start",
        "export MRVDRIVE_A=" + shell_word(examples / "utilities") +
            " MRVDRIVE_B=" + shell_word(examples / "pictures") + ' ' + environment +
            "\nulimit -c 0; before=$(stty -g)\n"
            "sh -c 'echo $$ >pid; exec \"$@\"' - " +
            shell_word(program) + ' ' + arguments +
            "\nstatus=$?; [ \"$before\" = \"$(stty -g)\" ] && echo \"ended $status, modes restored\"");
    // Clearing first keeps the "ended" line of an earlier run from satisfying see_exit.
    tmux("send-keys 'clear; ./start' Enter");
}

void TerminalTest::start_sibling(const std::string& name, const std::string& arguments) {
    // Stays set, so a later start() in the same test runs the sibling too.
    program = (fs::path(MORVALIS_PROGRAM).parent_path() / name).string();
    start("", arguments);
}

void TerminalTest::start_at_menu(const std::string& environment) {
    start(environment);
    see("Configuration unchanged - hit any key");
    press("Space Escape");
    see("No database loaded");
}

void TerminalTest::index_sample_disks() {
    start();
    see("MORVALIS disk indexing program version 5.34 - Oct. 10, 1994");
    see("Configuration unchanged - hit any key");
    press("Space Enter");
    see("data preserved, default name updated");
    press("Space a s b i");
    see("Hit space bar to read next disk from drive A");
    press("Space");
    see("Hit space bar to read next disk from drive B");
    press("Space");
    see("Volume name: PICTURES\nIndexing...\nHit space bar");
    press("x r C-q");
    see("Warning: in-memory data has not been saved to disk");
    press("Enter w Enter");
    see("Ready");
    press("C-q");
    see_exit(0);
}

void TerminalTest::press(const std::string& keys) {
    // The shell splits the keys: in "'*.doc' Enter" the quotes keep the pattern from being
    // expanded.
    tmux("send-keys " + keys);
}

void TerminalTest::see(const std::string& text) {
    // Text left from an earlier step matches at once, so wait for something new after a key.
    see_that([&](const std::string& shown) { return shown.find(text) != std::string::npos; },
             '"' + text + '"');
}

std::string TerminalTest::see_that(const std::function<bool(const std::string&)>& shows,
                                   const std::string& wanted) {
    std::string shown;
    // Keeps the very capture that passed, as a later one might differ.
    wait_until([&] { return shows(shown = screen()); },
               [&] { return "never saw " + wanted + " in:\n" + screen(); });
    return shown;
}

void TerminalTest::see_exit(int status) {
    see("ended " + std::to_string(status) + ", modes restored");
    EXPECT_EQ(ask("#{alternate_on} #{wrap_flag} #{mouse_any_flag}"), "0 1 0");
}

// tmux may set the size of the pane's terminal some time after the command; the program asks the
// terminal, as stty does.
void TerminalTest::resize(int cols, int rows) {
    tmux("resize-window -x " + std::to_string(cols) + " -y " + std::to_string(rows));
    const std::string size = "stty -F " + shell_word(ask("#{pane_tty}")) + " size";
    // stty prints rows first: resize(80, 24) waits for "24 80".
    const std::string wanted = std::to_string(rows) + ' ' + std::to_string(cols) + '\n';
    wait_until([&] { return run_command(size).output == wanted; },
               [&] { return "the terminal never became " + wanted + run_command(size).output; });
}

std::string TerminalTest::screen(const std::string& options) {
    return tmux("capture-pane -p " + options);
}

std::string TerminalTest::ask(const std::string& format) {
    const std::string answer = tmux("display-message -p " + shell_word(format));
    return answer.substr(0, answer.find('\n'));
}

void TerminalTest::send_signal(const std::string& name) {
    run_command("kill -" + name + ' ' + read_file(scratch / "pid"));
}
