// The names of the programs' own files: their defaults, and the prompts for them.
#pragma once

#include "console/paths.h"

// Completes a given name from the one it replaces; false, after saying so, if that is too long.
// `directory` is the current one.
bool set_file_name(path_name& name, std::string_view given, std::string_view previous,
                   std::string_view directory);
// What the environment variable says, completed from `file` in the current directory.
void set_default_name(path_name& name, const char* variable, const char* file,
                      const std::string& directory);
// Does that for cnf_name and db_name, and returns the current directory: empty, after saying so,
// when it cannot be determined.
std::string set_default_names();

enum file_direction { FOR_INPUT, FOR_OUTPUT };

// Edit cnf_name and db_name in place; the caller tests esc_flag.
int get_cnfname(file_direction which);
void get_dirname(file_direction which);
// Makes db_name the configuration file's name with ".DIR"; false, after saying so, if too long.
bool name_db_after_cnf();
// An alias may come to mean another file by the time the name is used to save, so a name that is
// remembered is given its long form where that can be typed.
void prefer_long_name(path_name& name);
