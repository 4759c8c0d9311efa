// The catalogue program's settings, as they are before set_limits gives some of them a default and
// the configuration file is read. The console library's own are in console/options.h.
#pragma once

#include "console/options.h"
#include "console/speclist.h"

// An indexing or labelling drive: its root and the search for everything in it.
struct drive_texts {
    fixed_text<3> root;
    fixed_text<6> wildcard;

    char letter() const { return root.c_str()[0]; }
    void set_letter(char letter) { root.data()[0] = wildcard.data()[0] = letter; }
};

inline drive_texts drive1;
inline drive_texts drive2;
inline drive_texts label_drive;

inline path_name cnf_name;
inline path_name db_name;
// The next load need not ask for the name.
inline bool db_name_given = false;

// Size limits, which come into force with the next allocation of the tables.
inline std::uint32_t cfg_max_files = 0;
inline std::uint32_t cfg_max_disks = 0;
inline std::uint32_t cfg_max_subdirs = 0;
// The configuration file has a set of them for each edition: disks, files, subdirectories. The
// extended ones take two words each, the low one first.
inline std::array<word, 3> standard_limit_words{};
inline std::array<word, 6> extended_limit_words{};

// Depends on the edition.
extern const word LONGEST_COMMENT;
constexpr word LONGEST_NEW_CATEGORY = 64;
inline word max_comment = 64;
// "Longest allowed Comment" as the configuration file holds it, which both editions share: the
// extended one allows more than the standard one, which must not cut it down for the other.
inline word max_comment_word = 64;
inline word max_category = 64;

// Indexing.
inline fixed_text<66> start_path; // with a drive, which is replaced for each disk
inline fixed_text<25> auto_category;
inline word opt_auto_category = 0;
inline word opt_auto_comment = 0;
inline word opt_ask_replace = 0;
inline word opt_id_entries = 1;
inline word opt_dummy_tree = 0;
inline word opt_index_hidden = 0;
inline word opt_skip_backed_up = 0;
inline word opt_query_extract = 0;
inline word opt_archive_comments = 0;
inline word opt_descriptions = 0;
inline word opt_ignore_arc_ext = 0;

// Selection and sorting.
inline spec_node* exception_list = nullptr;
inline fixed_text<32> sel_default;
inline fixed_text<32> sort_default;
inline word stable_sort = 0;
inline word opt_merge_sort = 0;

// The fields of a listing.
inline word print_dup = 0;
inline word print_size = 0;
inline word print_date = 0;
inline word print_time = 0;
inline word print_seconds = 0;
inline word print_volume = 0;
inline word print_subdir = 0;
inline word print_archive = 0;
inline word print_comment = 0;
inline word print_category = 0;

// The layout of a listing.
constexpr word MOST_WRAPPED_LINES = 20;
constexpr word WIDEST_WRAP_INDENT = 100;
inline word blank_between = 0;
inline word blank_after = 0;
inline word arc_delim = 0;  // none, (), <>, []
inline word text_delim = 0; // likewise
inline word width_subdir = 0;
inline word width_archive = 0;
inline word width_text = 0;
inline word comments_first = 0;
inline word text_newline = 0;
inline word max_wrap = 2;

// The printer.
inline constexpr const char* printer_names[] = {"PRN", "LPT1", "LPT2", "LPT3", "EPT", ""};
inline word printer_port = 0;
inline word opt_paper_width = 0;
inline word opt_paper_length = 0;
inline word opt_left_margin = 0;
inline word opt_top_margin = 3;
inline word opt_bottom_margin = 8;
inline word opt_form_feeds = 1;
inline word opt_page_pause = 0;
inline word opt_postscript = 0;
inline word opt_ps_disk = 0;
inline word opt_landscape = 0;
inline word ps_font_size = 10;
inline word ps_line_extra = 2;

// Miscellaneous.
inline word opt_bak_files = 0;
inline word opt_shell_prompt = 0;
inline word opt_strip_high_bit = 0;

// Of no use to this program; kept as the file had them.
inline word opt_self_test = 0;
inline word opt_spare = 0;
