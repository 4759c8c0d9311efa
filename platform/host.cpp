/*
 * Serves the host table with Linux system calls for clocks, memory, disk space and the terminal.
 * wake_input and read_input share a pipe, so a signal can end a wait for input. set_raw_input
 * keeps the terminal's earlier settings between the call that changes them and the one that
 * restores them. Failures mostly come back as plain values, such as 0, false or a default size.
 */
#include "platform/host.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <limits>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/statvfs.h>
#include <termios.h>
#include <unistd.h>

namespace {

// A signal may come after the program has looked for one and before it waits for input; the byte
// that it leaves here ends that wait all the same.
const std::array<int, 2> wake_pipe = [] {
    std::array<int, 2> ends{-1, -1};
    // Neither end may block: wake_input must not hang on a full pipe, and read_input empties the
    // pipe until a read fails. If there is no pipe, both ends stay -1, an entry that poll ignores.
    if (pipe2(ends.data(), O_CLOEXEC | O_NONBLOCK) != 0)
        ends = {-1, -1};
    return ends;
}();

std::uint64_t ticks_ms() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

std::uint64_t read_available_memory() {
    std::ifstream info("/proc/meminfo");
    std::string field;
    std::uint64_t kilobytes = 0;
    while (info >> field >> kilobytes) {
        if (field == "MemAvailable:")
            return kilobytes * 1024;
        info.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    // Reached when /proc/meminfo cannot be read or has no such field; counts free pages instead.
    return static_cast<std::uint64_t>(sysconf(_SC_AVPHYS_PAGES)) * sysconf(_SC_PAGESIZE);
}

// Indexing asks after every entry, far more often than the answer changes.
std::uint64_t available_memory() {
    static std::uint64_t bytes = 0;
    static std::uint64_t expires = 0;
    // The first call reads at once, as expires starts at 0; later ones reuse the answer for 250
    // ms.
    if (const std::uint64_t now = ticks_ms(); now >= expires) {
        bytes = read_available_memory();
        expires = now + 250;
    }
    return bytes;
}

bool disk_space(const std::string& path, std::uint64_t& total, std::uint64_t& free) {
    struct statvfs info {};
    if (statvfs(path.c_str(), &info) != 0)
        return false;
    total = static_cast<std::uint64_t>(info.f_blocks) * info.f_frsize;
    // f_bavail leaves out the blocks reserved for root. Both counts are in units of f_frsize: 1000
    // blocks of 4096 bytes make 4096000.
    free = static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
    return true;
}

screen_size terminal_size() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0)
        return {25, 80};
    return {size.ws_row, size.ws_col};
}

// Also runs inside signal handlers.
void set_raw_input(bool raw) {
    static termios found;
    static bool saved = false;
    if (!raw) {
        if (saved)
            tcsetattr(STDIN_FILENO, TCSANOW, &found);
        saved = false;
        return;
    }
    // A second call for raw input must not read the settings again, or the raw ones would replace
    // those to be restored.
    if (!saved && tcgetattr(STDIN_FILENO, &found) != 0)
        return;
    saved = true;
    termios mode = found;
    mode.c_iflag &= ~(BRKINT | ICRNL | IGNCR | INLCR | ISTRIP | IXON);
    // Without ISIG, ^C arrives as the byte 3 and raises no signal.
    mode.c_lflag &= ~(ECHO | ECHONL | ICANON | IEXTEN | ISIG);
    mode.c_cc[VMIN] = 1;
    mode.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &mode);
}

int read_input(char* buffer, std::size_t size, int timeout_ms) {
    std::array<pollfd, 2> ready{{{STDIN_FILENO, POLLIN, 0}, {wake_pipe[0], POLLIN, 0}}};
    if (poll(ready.data(), ready.size(), timeout_ms) <= 0)
        return 0;
    // The wake byte goes before any input that is ready as well; that input stays for the next
    // call. Several signals are drained together and end one wait.
    if (ready[1].revents != 0) {
        std::array<char, 64> signals;
        while (read(wake_pipe[0], signals.data(), signals.size()) > 0) {
        }
        return 0;
    }
    const ssize_t count = read(STDIN_FILENO, buffer, size);
    if (count < 0 && (errno == EINTR || errno == EAGAIN))
        return 0;
    // A read of 0 bytes is the end of input, and so is any error not caught above.
    return count > 0 ? static_cast<int>(count) : END_OF_INPUT;
}

// Also runs inside signal handlers, which must leave errno as they found it.
void wake_input() {
    const int saved = errno;
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = write(wake_pipe[1], &byte, 1);
    errno = saved;
}

// Also runs inside signal handlers.
void write_output(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = write(fd, bytes.data(), bytes.size());
        if (count >= 0) {
            // A write may take only part of the bytes; the loop goes on with the rest.
            bytes.remove_prefix(count);
        } else if (errno == EAGAIN) {
            pollfd output{fd, POLLOUT, 0};
            poll(&output, 1, WAIT_FOREVER);
        } else if (errno != EINTR) {
            return;
        }
    }
}

} // namespace

// Being constinit, the table is filled before any constructor of a static object runs.
constinit host_services host = {
    .now = [] { return std::time(nullptr); },
    .ticks_ms = ticks_ms,
    .sleep_ms = [](int ms) { poll(nullptr, 0, ms); },
    .available_memory = available_memory,
    .allocate = [](std::size_t bytes) { return std::malloc(bytes); },
    .file_fault = [](file_op, const std::string&) { return 0; },
    .disk_space = disk_space,
    .device_labels = "/dev/disk/by-label",
    .is_terminal = [](int fd) { return isatty(fd) == 1; },
    .terminal_size = terminal_size,
    .set_raw_input = set_raw_input,
    .read_input = read_input,
    .wake_input = wake_input,
    .write_output = write_output,
    .exit = [](int status) { std::exit(status); },
};
