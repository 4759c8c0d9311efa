// Content readers look inside archives and images while a directory is indexed. When one is
// called, the file's own entry is the last in the file table; an archive's members go after it.
#pragma once

#include "catalog/model/readerrows.h"
#include "catalog/model/tables.h"
#include "platform/stream.h"

enum reader_result {
    READER_DONE = 0,
    READER_SKIPPED = 2,
    READER_OTHER_FORMAT = 3, // without a message
    READER_CANNOT_OPEN = 4,
    READER_CORRUPTED = 5, // the members read so far stay
    READER_STOPPED = 6,   // out of memory or at a limit; stop_flag is set
};

// `spec` is the search for the file's directory and ends in "*.*".
using content_reader = reader_result (*)(std::string_view spec, std::string_view name, int enabled);

struct arc_handler {
    const char* ext; // '?' matches any character
    content_reader reader;
    word& enabled;
};

extern std::array<arc_handler, ARC_ROWS> arc_handlers;
extern std::array<arc_handler, SFX_ROWS> sfx_handlers;

enum reader_group { GROUP_ARCHIVES, GROUP_GRAPHICS, GROUP_SELF_EXTRACTING };
// Switches a whole reader_group on if its first reader is off, else off.
void toggle_group(int group);

// What the row "A??" stands for: ARJ and the numbered volumes A00 to A99.
bool is_arj_extension(const file_ext& ext);
// Whether a reader exists for this extension, be it enabled or not.
bool is_reader_extension(const file_ext& ext);
// Offers a file to the first enabled row that matches, and an .EXE to the self-extracting rows.
void read_contents(std::string_view spec, std::string_view name, const file_ext& ext);

// The directory of a reader's `spec`, with its trailing backslash.
std::string_view spec_directory(std::string_view spec);
dos_stream open_shared(std::string_view path, stream_mode mode);

reader_result arcadd(std::string_view spec, std::string_view name, int enabled);
reader_result arjadd(std::string_view spec, std::string_view name, int enabled);
reader_result hypadd(std::string_view spec, std::string_view name, int enabled);
reader_result lbradd(std::string_view spec, std::string_view name, int enabled);
reader_result lzhadd(std::string_view spec, std::string_view name, int enabled);
reader_result zipadd(std::string_view spec, std::string_view name, int enabled);
reader_result zooadd(std::string_view spec, std::string_view name, int enabled);

reader_result bmpadd(std::string_view spec, std::string_view name, int enabled);
reader_result gifadd(std::string_view spec, std::string_view name, int enabled);
reader_result jpgadd(std::string_view spec, std::string_view name, int enabled);
reader_result pcxadd(std::string_view spec, std::string_view name, int enabled);
reader_result tifadd(std::string_view spec, std::string_view name, int enabled);
