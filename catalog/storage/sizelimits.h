// The defaults of the settings, and the size of the catalogue tables.
#pragma once

enum limits_mode {
    LIMITS_START_UP = 0, // defaults, configuration file, tables, database
    LIMITS_NOTHING = 2,
    LIMITS_LOAD_PAIR = 3, // a configuration file and the database named after it
    LIMITS_UTILITY = 4,   // as at start-up, but no database
    LIMITS_CHECK = 5,     // reallocate if the limits were changed
    LIMITS_CHECK_AND_SHOW = 6,
};

// 1 when the tables could not be allocated and the user wants to go on; the old ones then stay.
int set_limits(int mode);
// Gives the settings their built-in defaults.
void set_defaults();
// Makes the standard edition's words the configured limits.
void take_standard_limits();
