// The real program in a real terminal: a tmux server of its own, with a shell in its one pane.
#pragma once

#include "tests/support/scratch.h"

#include <functional>

#include <gmock/gmock.h>

class TerminalTest : public testing::Test {
protected:
    explicit TerminalTest(int rows = 25);
    ~TerminalTest() override;

    // Starts the program in the scratch directory with the sample disks as A: and B:. When it ends,
    // the shell prints its status and whether the terminal's modes are as they were.
    void start(const std::string& environment = "", const std::string& arguments = "");
    // Starts another of the five programs, which lie beside this one.
    void start_sibling(const std::string& name, const std::string& arguments = "");
    // Starts it without files of its own and answers its questions up to the main menu.
    void start_at_menu(const std::string& environment = "");
    // Indexes A: and B:, saves them as MORVALIS.DIR and ends the program.
    void index_sample_disks();

    // Key names as tmux knows them, separated by blanks.
    void press(const std::string& keys);
    // Waits for the text to be on the screen; throws when it does not come.
    void see(const std::string& text);
    // Waits for a screen that `shows` takes, and returns it; throws, saying what was wanted, when
    // none comes.
    std::string see_that(const std::function<bool(const std::string&)>& shows,
                         const std::string& wanted);
    void see_exit(int status);
    // Resizes the terminal and waits until the program would find the new size when it asks.
    void resize(int cols, int rows);
    std::string screen(const std::string& options = "");
    // A tmux format such as "#{cursor_y}".
    std::string ask(const std::string& format);
    std::string tmux(const std::string& arguments);
    void send_signal(const std::string& name);

    scratch_directory scratch;
    std::string program = MORVALIS_PROGRAM;
};
