// A machine for the program's routines to run on in-process: scripted keys, a screen to read back,
// a clock that never has to be waited for, and faults on demand. Drives A:, B: and C: are the
// directories a, b and c of a scratch directory, and c is the working directory.
#pragma once

#include "platform/host.h"
#include "tests/support/scratch.h"

#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>

// Thrown where the real program would wait for ever, or end.
struct out_of_keys : std::runtime_error {
    using runtime_error::runtime_error;
};
struct program_exit {
    int status;
};

// 15 March 1995, 10:20:30 UTC.
constexpr std::time_t TEST_TIME = 795262830;

class test_machine {
public:
    test_machine();
    ~test_machine();

    // Keys that are typed one by one whenever the program waits for one. Special keys are written
    // {Enter}, {Esc}, {Up}, {F10}, {^R}, {^Left}, {Alt+m} and so on.
    void type(std::string_view script);
    // Bytes that arrive together at one wait.
    void send(std::string bytes);
    // Runs when the keys before it have been taken and the program waits again.
    void then(std::function<void()> action);
    // Keys that are there already, for a poll to find.
    void type_ahead(std::string_view script);
    // The terminal takes another size and signals it, as the next step of the script: the wait that
    // it ends gets no key.
    void resize(screen_size size);
    // The same at once, as the terminal may do while the program is busy.
    void resize_now(screen_size size);
    bool keys_left() const { return !script_.empty(); }
    void drop_keys() { script_.clear(); }

    // Runs until the program waits for a key that the script does not have.
    static void run_until_idle(const std::function<void()>& routine);
    // None when the routine returns.
    static std::optional<int> exit_status_of(const std::function<void()>& routine);

    // Rows have no trailing blanks.
    static std::string row(int index);
    static std::string screen();
    static unsigned attribute(int row, int col);
    // The screen at every wait since the last call, and as it is now.
    std::string shown();
    // Bells rung since the last call.
    int bells();

    fs::path drive(char letter) const;
    // Points a drive at another medium.
    static void insert_disk(char letter, const fs::path& directory);

    scratch_directory scratch;
    std::int64_t clock_ms = std::int64_t{TEST_TIME} * 1000;
    std::uint64_t memory = 500000;
    // Allocations that succeed before one fails; negative for none that fails.
    int allocations_before_failure = -1;
    std::function<int(file_op, const std::string&)> fault;
    std::uint64_t disk_total = 1457664;
    std::uint64_t disk_free = 512000;
    screen_size window{60, 140};
    bool input_is_terminal = true;
    bool output_is_terminal = true;
    std::string standard_output;
    std::string standard_error;

private:
    struct step {
        std::string bytes;
        std::function<void()> action;
        bool interrupts = false; // like a signal, ends the wait without a key
    };

    void install();
    int read_input(char* buffer, std::size_t size, int timeout_ms);

    host_services real_host_;
    fs::path first_directory_;
    std::deque<step> script_;
    std::deque<std::string> typed_ahead_;
    bool after_lone_escape_ = false;
    std::uint64_t ticks_ = 0;
    std::string history_;
    std::size_t bells_counted_to_ = 0;
};
