/*
 * Wraps the environment, Ctrl-Break and exit, and runs other programs by fork and exec.
 * start_program forks, become prepares the child and execs, and a pipe between them tells the
 * parent whether the exec worked. A child that did start is left for the caller to reap through
 * wait_for, as dos_run_interactive does around its loan of the terminal.
 */
#include "platform/process.h"

#include "platform/host.h"
#include "platform/terminal.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr std::array shielded_signals = {SIGINT, SIGQUIT, SIGTTOU};

bool break_checking = false;
bool break_taken_over = false;
int (*break_handler)() = nullptr;

// In the child: only returns when the program could not be run.
void become(char* const* argv, int input) {
    // An ignored signal stays ignored across exec, so without this the program would inherit what
    // pipe_to or dos_run_interactive ignores here.
    for (const int ignored : {SIGINT, SIGQUIT, SIGTTOU, SIGPIPE, SIGXFSZ})
        std::signal(ignored, SIG_DFL);
    if (input >= 0) {
        const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (nowhere < 0 || dup2(input, STDIN_FILENO) < 0 || dup2(nowhere, STDOUT_FILENO) < 0 ||
            dup2(nowhere, STDERR_FILENO) < 0)
            return;
    }
    execvp(argv[0], argv);
}

} // namespace

const char* dos_getenv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

void dos_setenv(const char* name, const std::string& value) {
    setenv(name, value.c_str(), 1);
}

bool dos_break_checking() {
    return break_checking;
}

void dos_set_break_checking(bool on) {
    break_checking = on;
}

void dos_set_break_handler(int (*handler)()) {
    if (break_taken_over)
        return;
    // Stored before the signal is hooked, so that a SIGINT arriving at once finds a handler to
    // call.
    break_handler = handler;
    struct sigaction action {};
    action.sa_handler = [](int) { break_handler(); };
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
}

void bios_take_over_break() {
    break_taken_over = true;
    std::signal(SIGINT, SIG_IGN);
}

void dos_exit(int status) {
    terminal_release();
    host.exit(status);
    // Keeps the promise of [[noreturn]] should the host's exit come back.
    std::abort();
}

pid_t start_program(const std::vector<std::string>& arguments, int input) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    // A successful exec closes this pipe; a failed one writes to it.
    int report[2];
    if (arguments.empty() || pipe2(report, O_CLOEXEC) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        become(argv.data(), input);
        // Not exit(), which would run the parent's exit handlers and flush its buffered output a
        // second time.
        _exit(write(report[1], "!", 1) == 1 ? 127 : 126);
    }
    // While the parent held this end open, the read below would never see the end of the pipe. If
    // fork failed, the read ends at once with `failure` still 0, and the -1 in `child` is
    // returned.
    close(report[1]);
    char failure = 0;
    while (read(report[0], &failure, 1) < 0 && errno == EINTR) {
    }
    close(report[0]);
    if (child > 0 && failure)
        wait_for(child);
    return failure ? -1 : child;
}

bool wait_for(pid_t child) {
    int status = 0;
    // A signal handled meanwhile only interrupts the wait; the child has still to be reaped.
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool dos_run_interactive(const std::string& program) {
    terminal_release();
    const pid_t foreground = tcgetpgrp(STDIN_FILENO);
    termios mode{};
    const bool on_terminal = tcgetattr(STDIN_FILENO, &mode) == 0;

    // Interrupt keys typed at the other program are not meant for this one, and SIGTTOU would
    // stop this one when it takes the terminal back.
    std::array<struct sigaction, shielded_signals.size()> previous;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    for (std::size_t i = 0; i < previous.size(); ++i)
        sigaction(shielded_signals[i], &ignore, &previous[i]);

    // Started only once the signals are ignored; become gives the child their default actions
    // back.
    const pid_t child = start_program({program});
    if (child > 0)
        wait_for(child);
    // A shell that was killed has put neither of these back.
    if (child > 0 && on_terminal) {
        tcsetpgrp(STDIN_FILENO, foreground);
        tcsetattr(STDIN_FILENO, TCSANOW, &mode);
    }

    for (std::size_t i = 0; i < previous.size(); ++i)
        sigaction(shielded_signals[i], &previous[i], nullptr);
    return child > 0;
}
