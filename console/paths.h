// Taking DOS path names apart and putting them together.
#pragma once

#include "console/fixedtext.h"

#include <optional>
#include <string>

struct path_parts {
    fixed_text<2> drive;      // letter and colon
    fixed_text<63> directory; // up to and including the last separator
    fixed_text<8> name;
    fixed_text<4> extension; // with its dot
};

// The name of one of the programs' own files.
using path_name = fixed_text<60>;

using file_name = fixed_text<8>;
using file_ext = fixed_text<3>;

// Cuts every field, and every directory component, to what DOS would take.
void split_path(std::string_view path, path_parts& parts);
// Each field from `spec` where it has one, else from `defaults`; cut as by split_path.
std::string merge_path(std::string_view spec, std::string_view defaults);

// Each field from the first of the three that has one. Nothing is cut, because a shortened name
// is another file's name: a result that does not fit gives none. A name such as .morvalisrc is
// complete, and gets no extension.
std::optional<path_name> make_path(std::string_view given, std::string_view directory,
                                   std::string_view default_name);

// The path without its drive and directory.
std::string_view base_name(std::string_view path);
// The path with another extension (given with its dot) in place of its last one.
std::string with_extension(std::string_view path, std::string_view extension);

// Splits a file name or a pattern; "AB*" stands for "AB*.*".
void split_spec(std::string_view spec, file_name& name, file_ext& ext);
