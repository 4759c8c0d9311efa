/*
 * Puts a test_machine behind the program's host services, so that time, memory, faults, keys and
 * output come from its fields. Keys queued by type, send, then and resize wait in one script, and
 * read_input hands them over one step per wait; type_ahead fills a second queue that is emptied
 * first. The screen is read back from video memory, and read_input adds a copy to the history when
 * it turns to the script. A routine that would wait for ever or exit is left by an exception,
 * which run_until_idle or exit_status_of catches. The host functions capture no machine and go
 * through one pointer, so the machine installed last serves them all.
 */
#include "tests/support/machine.h"

#include "platform/terminal.h"
#include "platform/video.h"

#include <algorithm>
#include <csignal>
#include <map>
#include <utility>

#include <unistd.h>

namespace {

test_machine* current = nullptr;

// Turns the name between braces into the bytes a terminal sends. A caret and one character make a
// control code: ^R is 'R' - '@', or 82 - 64 = 18. A name that is in no form and not in the table
// makes at() throw std::out_of_range.
std::string bytes_for(std::string_view name) {
    static const std::map<std::string_view, const char*> sequences = {
        {"Enter", "\r"},         {"Esc", "\033"},       {"Tab", "\t"},
        {"BS", "\177"},          {"Up", "\033[A"},      {"Down", "\033[B"},
        {"Right", "\033[C"},     {"Left", "\033[D"},    {"Home", "\033[H"},
        {"End", "\033[F"},       {"Ins", "\033[2~"},    {"Del", "\033[3~"},
        {"PgUp", "\033[5~"},     {"PgDn", "\033[6~"},   {"F1", "\033OP"},
        {"F2", "\033OQ"},        {"F3", "\033OR"},      {"F4", "\033OS"},
        {"F5", "\033[15~"},      {"F6", "\033[17~"},    {"F7", "\033[18~"},
        {"F8", "\033[19~"},      {"F9", "\033[20~"},    {"Shift-F1", "\033[1;2P"},
        {"Alt-F1", "\033[1;3P"}, {"F10", "\033[21~"},   {"^Left", "\033[1;5D"},
        {"^Right", "\033[1;5C"}, {"^End", "\033[1;5F"},
    };
    // The length test leaves ^Left, ^Right and ^End to the table.
    if (name.size() == 2 && name[0] == '^')
        return {static_cast<char>(name[1] - '@')};
    // With a plus, Alt is Esc before the one character that follows; Alt-F1, with a hyphen, is a
    // table entry.
    if (name.starts_with("Alt+"))
        return {'\033', name[4]};
    return sequences.at(name);
}

std::vector<std::string> split_keys(std::string_view script) {
    std::vector<std::string> keys;
    while (!script.empty()) {
        // For {Esc}x the closing brace is at 4, so the length is 5 and the name is the 3
        // characters from 1; the x then has length 1 and stands for itself.
        const std::size_t length = script[0] == '{' ? script.find('}') + 1 : 1;
        keys.push_back(length > 1 ? bytes_for(script.substr(1, length - 2))
                                  : std::string(1, script[0]));
        script.remove_prefix(length);
    }
    return keys;
}

} // namespace

test_machine::test_machine() : real_host_(host), first_directory_(fs::current_path()) {
    // Settings from the tester's own environment must not reach the program.
    for (const char* name : {"MORVCNF", "MORVDIR", "MRVDISP", "MRVPORT_PRN", "MRVPORT_LPT1",
                             "MRVPORT_LPT2", "MRVDRIVE_Q", "COMSPEC", "PROMPT"})
        unsetenv(name);
    setenv("TZ", "UTC", 1);
    tzset();
    for (const char letter : {'A', 'B', 'C'}) {
        fs::create_directory(drive(letter));
        insert_disk(letter, drive(letter));
    }
    fs::current_path(drive('C'));
    install();
}

// The body runs before the members are destroyed, so the working directory is moved out of the
// scratch directory before that is removed. The terminal is released while the host functions
// still lead to this machine.
test_machine::~test_machine() {
    terminal_release();
    host = real_host_;
    fs::current_path(first_directory_);
}

void test_machine::install() {
    current = this;
    host.now = [] { return static_cast<std::time_t>(current->clock_ms / 1000); };
    // Each reading is 5 ms later than the last, so a loop that watches the ticks ends without real
    // waiting: 100 ms pass in 20 readings. The ticks do not follow clock_ms.
    host.ticks_ms = [] { return current->ticks_ += 5; };
    host.sleep_ms = [](int ms) { current->clock_ms += ms; };
    host.available_memory = [] { return current->memory; };
    host.allocate = [](std::size_t bytes) {
        int& left = current->allocations_before_failure;
        // With 2 left, two calls succeed and count down to 0, the third fails and leaves -1, and
        // from then on calls succeed again.
        return left >= 0 && left-- == 0 ? nullptr : std::malloc(bytes);
    };
    host.file_fault = [](file_op op, const std::string& path) {
        return current->fault ? current->fault(op, path) : 0;
    };
    host.disk_space = [](const std::string&, std::uint64_t& total, std::uint64_t& free) {
        total = current->disk_total;
        free = current->disk_free;
        return true;
    };
    host.is_terminal = [](int fd) {
        return fd == STDIN_FILENO ? current->input_is_terminal : current->output_is_terminal;
    };
    host.terminal_size = [] { return current->window; };
    host.set_raw_input = [](bool) {};
    host.read_input = [](char* buffer, std::size_t size, int timeout_ms) {
        return current->read_input(buffer, size, timeout_ms);
    };
    host.write_output = [](int fd, std::string_view bytes) {
        (fd == STDOUT_FILENO ? current->standard_output : current->standard_error) += bytes;
    };
    // Unwinds the routine instead of ending the test process.
    host.exit = [](int status) { throw program_exit{status}; };
}

// Returns the number of bytes put in the buffer, 0 when the wait ends without a key, or
// END_OF_INPUT when redirected input has run out.
int test_machine::read_input(char* buffer, std::size_t size, int timeout_ms) {
    // One empty read after a lone Esc shows that no more of a sequence follows. A poll, with a
    // timeout of 0, gets keys typed ahead but does not touch the script.
    if (std::exchange(after_lone_escape_, false) || (timeout_ms == 0 && typed_ahead_.empty()))
        return 0;
    std::string bytes;
    if (!typed_ahead_.empty()) {
        bytes = typed_ahead_.front();
        typed_ahead_.pop_front();
    } else {
        history_ += screen();
    }
    // A step that only has an action leaves the bytes empty, so the same wait goes on to the next
    // step.
    while (bytes.empty()) {
        if (script_.empty() && !input_is_terminal)
            return END_OF_INPUT;
        if (script_.empty())
            throw out_of_keys("the program waits for a key:\n" + screen());
        // Copied and removed before its action runs, since the action may itself add steps to the
        // queue.
        const step next = script_.front();
        script_.pop_front();
        if (next.action)
            next.action();
        if (next.interrupts)
            return 0;
        bytes = next.bytes;
    }
    after_lone_escape_ = bytes == "\033" && input_is_terminal;
    return static_cast<int>(bytes.copy(buffer, size));
}

void test_machine::type(std::string_view script) {
    for (const std::string& key : split_keys(script))
        send(key);
}

void test_machine::send(std::string bytes) {
    script_.push_back({std::move(bytes), {}});
}

void test_machine::then(std::function<void()> action) {
    script_.push_back({{}, std::move(action)});
}

void test_machine::type_ahead(std::string_view script) {
    for (const std::string& key : split_keys(script))
        typed_ahead_.push_back(key);
}

void test_machine::resize(screen_size size) {
    // The signal is raised inside the wait, and then the step ends that wait with 0 bytes.
    script_.push_back({{}, [this, size] { resize_now(size); }, true});
}

void test_machine::resize_now(screen_size size) {
    window = size;
    std::raise(SIGWINCH);
}

// Only out_of_keys counts as idle; a program_exit passes on to the caller, and a plain return is
// an error.
void test_machine::run_until_idle(const std::function<void()>& routine) {
    try {
        routine();
    } catch (const out_of_keys&) {
        return;
    }
    throw std::runtime_error("the routine returned instead of waiting:\n" + screen());
}

std::optional<int> test_machine::exit_status_of(const std::function<void()>& routine) {
    try {
        routine();
    } catch (const program_exit& exit) {
        return exit.status;
    }
    return {};
}

std::string test_machine::row(int index) {
    std::string text;
    for (const screen_cell cell : video_row(index))
        text += static_cast<char>(cell & 0xFF);
    // In a blank row nothing is found, and npos + 1 is 0, which gives an empty string.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string test_machine::screen() {
    std::string text;
    for (int index = 0; index < video_size().rows; ++index)
        text += row(index) + '\n';
    return text;
}

unsigned test_machine::attribute(int row, int col) {
    return video_row(row)[col] >> 8;
}

std::string test_machine::shown() {
    return std::exchange(history_, {}) + screen();
}

int test_machine::bells() {
    // Bells still in the terminal's buffer have to reach standard_output before they are counted.
    terminal_flush();
    const std::size_t from = std::exchange(bells_counted_to_, standard_output.size());
    return static_cast<int>(std::ranges::count(standard_output.substr(from), '\a'));
}

fs::path test_machine::drive(char letter) const {
    return scratch / std::string(1, static_cast<char>(letter - 'A' + 'a'));
}

void test_machine::insert_disk(char letter, const fs::path& directory) {
    setenv((std::string("MRVDRIVE_") + letter).c_str(), directory.c_str(), 1);
}
