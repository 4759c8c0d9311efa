/*
 * Lets report tests work the listing menu as a user would: keys go in, and the screen text or the
 * file Out.txt comes out. definition() writes a printer definition that ReportTest loads through
 * the menu, and output_of() relies on menu() to run the keys and return to the main menu. The free
 * functions cut text into lines and pages, so that output can be compared without regard to
 * spacing.
 */
#pragma once

#include "catalog/menus.h"
#include "tests/catalog/fixture.h"

#include <map>
#include <regex>
#include <sstream>

// A separator at the end adds no empty piece, and an empty text gives none at all.
inline lines split(const std::string& text, char separator = '\n') {
    lines pieces;
    std::istringstream stream(text);
    for (std::string piece; std::getline(stream, piece, separator);)
        pieces.push_back(piece);
    return pieces;
}

inline std::string with_cr(const std::string& text) {
    // Expects bare line feeds; a text that has carriage returns already would get a second one.
    return std::regex_replace(text, std::regex("\n"), "\r\n");
}

// The words of each page, by line.
inline std::vector<lines> words_by_page(const std::string& text, char page_end) {
    std::vector<lines> pages;
    // Lines without words are dropped, but a page without any stays as an empty list, so the page
    // numbers still match. Of several blanks in a row the last one is kept.
    for (const std::string& page : split(text, page_end)) {
        lines& kept = pages.emplace_back();
        for (const std::string& line : split(page))
            if (const auto words =
                    std::regex_replace(line, std::regex("^\\s+|\\s+$|\\s+(?=\\s)"), "");
                !words.empty())
                kept.push_back(words);
    }
    return pages;
}

// What Ghostscript prints of the job in Out.txt, likewise.
inline std::vector<lines> printed_pages(const std::string& options = "") {
    // Pages of an earlier run are removed first, since the loop below counts on until a page file
    // is missing. The status is that of gs, the last command.
    const command_result gs =
        run_command("rm -f page-*; gs -q -dSAFER -dBATCH -dNOPAUSE -sPAPERSIZE=letter "
                    "-sDEVICE=txtwrite -o page-%d" +
                    options + " Out.txt 2>&1");
    EXPECT_EQ(gs.status, 0) << gs.output;
    std::string printed;
    for (int page = 1; fs::exists("page-" + std::to_string(page)); ++page)
        printed += read_file("page-" + std::to_string(page)) + '\f';
    return words_by_page(printed, '\f');
}

inline const fs::path example_printers = fs::path(SOURCE_DIR) / "examples/printers";

using field_values = std::map<std::string, std::string>;

// A small printer definition, with some of its values changed.
inline std::string definition(const field_values& changes = {}) {
    // The captions are written in this order, each with its value on the next line. A caption in
    // changes that is not listed here has no effect.
    const std::pair<const char*, const char*> fields[] = {
        {"name", "Test"},      {"label id", "ID"},     {"init", "[i]"},
        {"label init", "[l]"}, {"cover init", "[c]"},  {"deinit", "[d]"},
        {"label margin", "0"}, {"label columns", "2"}, {"label width", "31"},
        {"label sep", "2"},    {"label length", "10"}, {"label lines", "9"},
        {"cover margin", "1"}, {"cover width", "45"},  {"cover length", "9"},
        {"advance", "\\F"},    {"side", "|"},          {"top", "-"},
        {"upper left", "a"},   {"upper right", "b"},   {"lower left", "c"},
        {"lower right", "d"},
    };
    std::string text = "A comment\n--- and another\n----\n";
    for (const auto& [caption, usual] : fields)
        text += caption + "\n"s + (changes.contains(caption) ? changes.at(caption) : usual) + '\n';
    return text;
}

class ReportTest : public CatalogTest {
protected:
    // A value inherited from the environment could otherwise influence which definition is used.
    ReportTest() { unsetenv("MRVPRINT"); }

    // Up to 900 files the numbers keep three digits, so order by name equals the order of adding.
    static void add_numbered(int count) {
        for (int i = 0; i < count; ++i)
            add_file("F" + std::to_string(100 + i));
    }
    static void names_only() {
        print_size = print_date = print_volume = print_subdir = print_archive = 0;
    }

    // Types the keys in the listing menu, checks that they lead back to it, and returns all that
    // was shown.
    std::string menu(const std::string& keys) {
        // Discards what earlier commands showed, so the result belongs to these keys alone. The
        // keys must end where r leads back to the main menu.
        shown();
        type('p' + keys + 'r');
        run_until_idle([] { menu_run(main_menu, true); });
        EXPECT_THAT(screen(), HasSubstr("Morvalis Main Menu")) << keys;
        return shown();
    }

    // What the keys write into Out.txt, without the carriage returns.
    std::string output_of(const std::string& keys) {
        // A file left by an earlier report would otherwise pass for the output of keys that write
        // nothing.
        fs::remove("Out.txt");
        menu(keys);
        std::string text = read_file("Out.txt");
        std::erase(text, '\r');
        return text;
    }

    std::string load_printer(const std::string& text) {
        write_file("MRVPRINT.DEF", text);
        return menu("e\r");
    }
    void use_printer(const field_values& changes = {}) { load_printer(definition(changes)); }
};
