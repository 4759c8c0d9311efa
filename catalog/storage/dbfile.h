// Loading the catalogue from its database file, and saving it there.
#pragma once

// The load under way adds to the catalogue instead of replacing it.
inline bool db_merging = false;

enum getmrv_mode { LOAD_DATABASE, LOAD_CONFIG_AND_DATABASE };

void getmrv(int mode);
// The previous file and its .BAK are not touched until the new one is complete.
void putdb();
