// The database file. Numbers are little-endian, lines end in a line feed:
//
//   "MORVALIS" line, version line, then the numbers of disks, subdirectories and files (2 bytes
//   each) each disk:         name (11), total (4), free (4), files (2), subdirs (2), date (2),
//   bootable (1) each subdirectory: disk (2), path line each file:         name (9), extension (4),
//   date (2), time (2), size (4), disk (2), subdir (2),
//                      'C' and a comment line or ' ', 'C' and a category line or ' '
//
// Files of release 1 have no categories.
#pragma once

#include "platform/host.h"

constexpr std::string_view DB_SIGNATURE = "MORVALIS";
constexpr std::string_view EXTENDED_DB_SIGNATURE = "MORVBULK";

constexpr std::size_t DB_LONGEST_PATH = 254;
constexpr std::size_t DB_LONGEST_CATEGORY = 254;
constexpr word DB_MEMBER_FLAG = 0x8000;
constexpr char DB_TEXT_FOLLOWS = 'C';
constexpr char DB_NO_TEXT = ' ';
constexpr std::size_t DB_BUFFER_SIZE = 65536;

// The load under way adds to the catalogue instead of replacing it.
inline bool db_merging = false;

enum getmrv_mode { LOAD_DATABASE, LOAD_CONFIG_AND_DATABASE };

void getmrv(int mode);
// The previous file and its .BAK are not touched until the new one is complete.
void putdb();
