/*
 * Gathers bytes from the host and turns them into a queue of keys and running totals for the
 * mouse. read_more appends to the undecoded bytes, and collect decodes them from the front and
 * sends each event to the queue or to track_mouse. poll_input and wait_for_input lead there, the
 * first at a limited rate, the second flushing the terminal and then waiting. The DOS calls split
 * an extended key in two and keep its second half aside.
 */
#include "platform/input.h"

#include "platform/keydecode.h"
#include "platform/process.h"
#include "platform/terminal.h"

#include <algorithm>
#include <array>
#include <deque>
#include <optional>
#include <utility>

#include <unistd.h>

namespace {

// How long the rest of an escape sequence may take to arrive.
constexpr int SEQUENCE_WAIT_MS = 50;
constexpr int TIME_SLICE_MS = 100;
constexpr word CTRL_C = 3;
constexpr std::uint64_t POLL_INTERVAL_MS = 2;

// The pointer cannot travel beyond the window, so a cell is worth many mickeys: at the default
// sensitivity, one row or ten columns make one step.
constexpr int MICKEYS_PER_COLUMN = 16;
constexpr int MICKEYS_PER_ROW = 52;

// Between calls of collect, this holds at most a lone 0 from redirected input, whose scan code has
// not come.
std::string undecoded;
std::deque<word> keys;
std::optional<int> pending_scan; // second byte of an extended key whose 0 DOS has delivered
bool input_ended = false;
std::uint64_t next_poll = 0;

std::array<int, 2> presses;
mouse_motion motion;
std::optional<input_event> last_mouse;

void track_mouse(const input_event& event) {
    if (event.button >= 0)
        ++presses[event.button];
    // The first report after a reset only sets the starting point. Later, a move from column 10 to
    // 12 adds 2 * 16 = 32 to dx.
    if (last_mouse) {
        motion.dx += (event.col - last_mouse->col) * MICKEYS_PER_COLUMN;
        motion.dy += (event.row - last_mouse->row) * MICKEYS_PER_ROW;
    }
    last_mouse = event;
}

input_event decode_redirected(std::string_view bytes) {
    const auto byte = [&](int i) { return static_cast<unsigned char>(bytes[i]); };
    if (byte(0) != 0)
        return {input_event::key, 1, byte(0)};
    if (bytes.size() < 2)
        return {};
    // The bytes 0 and 3Bh make the code 3B00h.
    return {input_event::key, 2, static_cast<word>(byte(1) << 8)};
}

bool read_more(int timeout_ms) {
    std::array<char, 512> buffer;
    // Once the input has ended, the host is not asked again.
    const int count = input_ended ? 0 : host.read_input(buffer.data(), buffer.size(), timeout_ms);
    input_ended |= count == END_OF_INPUT;
    if (count > 0)
        undecoded.append(buffer.data(), count);
    return count > 0;
}

void collect(int timeout_ms) {
    if (!read_more(timeout_ms))
        return;
    const bool from_terminal = host.is_terminal(STDIN_FILENO);
    bool complete = false;
    while (!undecoded.empty()) {
        const input_event event =
            from_terminal ? decode_input(undecoded, complete) : decode_redirected(undecoded);
        if (event.length == 0) {
            if (!from_terminal)
                return;
            // Only a terminal's unfinished sequence waits here. A lone ESC gives length 0 at
            // first; after 50 ms of silence, complete is true and the next round yields the Esc
            // key.
            complete = !read_more(SEQUENCE_WAIT_MS);
            continue;
        }
        undecoded.erase(0, event.length);
        if (event.kind == input_event::key)
            keys.push_back(event.code);
        else if (event.kind == input_event::mouse)
            track_mouse(event);
    }
}

void poll_input() {
    terminal_flush_if_due();
    if (const std::uint64_t now = host.ticks_ms(); now >= next_poll) {
        const std::size_t before = keys.size();
        collect(0);
        // After a key, the next call looks again at once; after none, not for 2 ms, which keeps
        // frequent calls cheap.
        next_poll = keys.size() == before ? now + POLL_INTERVAL_MS : 0;
    }
}

void wait_for_input(int timeout_ms) {
    terminal_flush();
    // No key can come any more, and bios_read_key would loop for ever.
    if (input_ended) {
        terminal_print(STDERR_FILENO, "End of input while waiting for a key\n");
        dos_exit(1);
    }
    collect(timeout_ms);
}

} // namespace

bool bios_key_waiting() {
    if (keys.empty())
        poll_input();
    return !keys.empty();
}

bool take_break_key() {
    poll_input();
    const auto found = std::ranges::find(keys, CTRL_C);
    // In redirected input, a byte 3 is an ordinary character and stays in the queue.
    if (found == keys.end() || !host.is_terminal(STDIN_FILENO))
        return false;
    keys.erase(keys.begin(), found + 1);
    return true;
}

word bios_read_key() {
    terminal_flush_if_due();
    // A wait may end with a signal or a mouse event and no key, hence the loop.
    while (keys.empty())
        wait_for_input(WAIT_FOREVER);
    const word key = keys.front();
    keys.pop_front();
    return key;
}

bool wait_for_key_or_signal() {
    if (keys.empty() && !pending_scan)
        wait_for_input(WAIT_FOREVER);
    return !keys.empty() || pending_scan;
}

int dos_poll_char() {
    return pending_scan || bios_key_waiting() ? dos_read_char() : -1;
}

int dos_read_char() {
    if (pending_scan)
        return *std::exchange(pending_scan, std::nullopt);
    const word key = bios_read_key();
    // F1, 3B00h, is returned as 0 now and as 3Bh by the next call.
    if ((key & 0xFF) == 0)
        pending_scan = key >> 8;
    return key & 0xFF;
}

void release_time_slice() {
    if (keys.empty())
        wait_for_input(TIME_SLICE_MS);
}

bool mouse_reset() {
    presses = {};
    motion = {};
    last_mouse.reset();
    return terminal_report_mouse(true);
}

void mouse_disable() {
    terminal_report_mouse(false);
}

int mouse_take_presses(int button) {
    // Any button but 0 and 1 makes at() throw.
    return std::exchange(presses.at(button), 0);
}

mouse_motion mouse_take_motion() {
    return std::exchange(motion, {});
}
