#include "platform/terminal.h"

#include "platform/render.h"
#include "platform/tempfile.h"

#include <csignal>
#include <cstdlib>
#include <utility>

#include <unistd.h>

namespace {

constexpr std::uint64_t FLUSH_INTERVAL_MS = 30;

// Without mode 1036, xterm sends Alt with a letter as an accented letter. The user's own setting of
// it is saved and restored. A terminal without an alternate screen (the Linux console) ignores mode
// 1049 and would keep the last screen drawn, so the screen is cleared in plain colours first; where
// there is one, the clear is not seen.
constexpr std::string_view ENTER_SCREEN = "\033[?1036s\033[?1036h\033[?1049h\033[?7l";
constexpr std::string_view LEAVE_SCREEN = "\033[?1036r\033[0m\033[?7h\033[H\033[2J\033[?1049l";
constexpr std::string_view MOUSE_ON = "\033[?1003h\033[?1006h";
constexpr std::string_view MOUSE_OFF = "\033[?1006l\033[?1003l";

screen_renderer renderer;
std::string redirected;
bool bell_pending = false;
bool mouse_wanted = false;
std::uint64_t last_flush = 0;
screen_size window;

// Shared with the signal handlers.
volatile std::sig_atomic_t claimed = false;
volatile std::sig_atomic_t screen_entered = false;
volatile std::sig_atomic_t mouse_reporting = false;
volatile std::sig_atomic_t disturbed = false; // resized, or stopped and continued

bool output_is_terminal() {
    static const bool answer = host.is_terminal(STDOUT_FILENO);
    return answer;
}

// Safe inside a signal handler.
void give_back() {
    if (mouse_reporting)
        host.write_output(STDOUT_FILENO, MOUSE_OFF);
    if (screen_entered)
        host.write_output(STDOUT_FILENO, LEAVE_SCREEN);
    if (claimed)
        host.set_raw_input(false);
    mouse_reporting = false;
    screen_entered = false;
    claimed = false;
}

void clean_up() {
    remove_temporary_files();
    give_back();
}

// Leaves alone a signal that is ignored or already has a handler.
void catch_signal(int number, void (*handler)(int), int flags) {
    struct sigaction action {};
    if (sigaction(number, nullptr, &action) != 0 || action.sa_handler != SIG_DFL)
        return;
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigaction(number, &action, nullptr);
}

void guard_exits() {
    static bool guarded = false;
    if (std::exchange(guarded, true))
        return;
    std::atexit(clean_up);
    const auto fatal = [](int number) {
        clean_up();
        std::raise(number);
    };
    for (const int number : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGILL, SIGFPE,
                             SIGABRT, SIGTRAP, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU})
        catch_signal(number, fatal, SA_RESETHAND);
    const auto suspend = [](int) {
        give_back();
        std::raise(SIGSTOP);
    };
    catch_signal(SIGTSTP, suspend, SA_RESTART);
    const auto disturb = [](int) {
        disturbed = true;
        host.wake_input();
    };
    for (const int number : {SIGWINCH, SIGCONT})
        catch_signal(number, disturb, SA_RESTART);
    // Both are to show as failed writes: the catalogue may not have been saved yet.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

void claim() {
    guard_exits();
    disturbed = false;
    claimed = true;
    if (host.is_terminal(STDIN_FILENO))
        host.set_raw_input(true);
    if (!output_is_terminal())
        return;
    if (!screen_entered) {
        screen_entered = true;
        host.write_output(STDOUT_FILENO, ENTER_SCREEN);
    }
    window = host.terminal_size();
    renderer.forget();
}

void flush_redirected() {
    if (!redirected.empty())
        host.write_output(STDOUT_FILENO, std::exchange(redirected, {}));
}

} // namespace

void terminal_flush() {
    if (!claimed || disturbed)
        claim();
    last_flush = host.ticks_ms();
    if (!output_is_terminal()) {
        flush_redirected();
        return;
    }
    std::string bytes = renderer.update(window);
    if (mouse_wanted != static_cast<bool>(mouse_reporting))
        bytes += mouse_wanted ? MOUSE_ON : MOUSE_OFF;
    mouse_reporting = mouse_wanted;
    if (std::exchange(bell_pending, false))
        bytes += '\a';
    if (!bytes.empty())
        host.write_output(STDOUT_FILENO, bytes);
}

void terminal_flush_if_due() {
    if (host.ticks_ms() - last_flush >= FLUSH_INTERVAL_MS)
        terminal_flush();
}

void terminal_release() {
    flush_redirected();
    give_back();
}

void terminal_print(int fd, std::string_view text) {
    terminal_release();
    host.write_output(fd, text);
}

// Asked again only once the terminal has said that it changed, not at every clear of the screen.
screen_size terminal_size() {
    if (!output_is_terminal())
        return LARGEST_SCREEN;
    return claimed && !disturbed ? window : host.terminal_size();
}

void terminal_bell() {
    bell_pending = true;
}

void terminal_redirect(char byte) {
    if (!output_is_terminal())
        redirected += byte;
}

bool terminal_report_mouse(bool on) {
    const bool possible = output_is_terminal() && host.is_terminal(STDIN_FILENO);
    mouse_wanted = on && possible;
    return possible;
}
