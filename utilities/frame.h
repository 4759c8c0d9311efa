// How a utility starts, asks for names, reports and ends.
#pragma once

#include "console/messages.h"
#include "console/paths.h"
#include "console/session.h"
#include "platform/save.h"

#include <list>

// Each utility has its own words for the same events.
struct utility_texts {
    const char* title;
    unsigned failure_flags;
    // Whether a run that its files have stopped still ends with "** Done **".
    bool done_after_failure;
    const char* no_work_buffer;
    const char* no_file_buffer;
    // These three may name the input with %s.
    const char* not_a_database;
    const char* release_1;
    const char* read_error;
    const char* write_error;
    const char* close_error;
    // A message of its own after release_1, where there is one.
    const char* bad_version;
    // Before the write error, when the header cannot be reached again to be rewritten.
    const char* seek_error;
    // Whether that is written where the output stands instead of shown as a message.
    bool seek_error_in_place;
};

inline const utility_texts* utility = nullptr;
// With its trailing backslash; empty when it cannot be determined.
inline std::string start_directory;
// The outputs being written. Those not yet in place when the run ends are thrown away.
inline std::list<file_replacement> output_files;

// Sets up the console, shows the banner, and gives cnf_name and db_name their defaults.
void start_utility(const utility_texts& texts);
// Completes the name from the argument, unless there is none or it begins with '*'.
void take_file_name(path_name& name, argument_list arguments, std::size_t position);
void report_extra_arguments(argument_list arguments, std::size_t expected);
// Leaves the banner up for a moment, then reads the user's settings.
void read_settings();

// Edits a name at the output position; Esc leaves esc_flag set.
void edit_name(path_name& name);
// A message. A script's run shows no screen for long, so there it goes to standard error as well.
void report(std::string_view text, unsigned flags);
// Text written where the output stands; a script gets it as a message.
void write_in_place(std::string_view text);

// Restores the console and leaves the text and "** Done **" on it.
void close_down(std::string_view last_words = {});
// Ends with status 1: the user has cancelled, or has been told what failed.
[[noreturn]] void quit_unfinished();
// The same by way of close_down.
[[noreturn]] void cancel_run();
// Reports a failure and ends with status 1.
[[noreturn]] void give_up(std::string_view message);
// The same for a failure of the files, by way of close_down where the utility's texts say so.
[[noreturn]] void give_up_on_files(std::string_view message);
