/*
 * Formats, trims and compares byte strings. Some functions return new strings or views, while
 * those taking a char pointer work in the caller's buffer, whose size the caller must vouch for.
 * Matching folds the case of the text only, so a lower-case letter in a pattern finds nothing.
 */
#include "console/text.h"

#include "console/options.h"

#include <cstring>

std::string format_name(std::string_view name, std::string_view ext, int style) {
    if (style == NAME_COLUMNS)
        return pad_to(name, 9) + pad_to(ext, 3);
    // The dot is there even without an extension: README becomes "README.".
    return std::string(name).append(".").append(ext);
}

std::string format_count(int width, std::uint32_t value) {
    constexpr std::string_view separators = ",. ";
    std::string text = std::to_string(value);
    // Any setting other than 1 to 3 means no separator. Working from the right keeps the positions
    // still to come valid: 1234567 becomes 1234,567 and then 1,234,567.
    if (thousands_sep >= 1 && thousands_sep <= separators.size())
        for (auto at = std::ssize(text) - 3; at > 0; at -= 3)
            text.insert(at, 1, separators[thousands_sep - 1]);
    if (width > std::ssize(text))
        text.insert(0, width - text.size(), ' ');
    return text;
}

std::string pad_to(std::string_view text, std::size_t width) {
    std::string padded(text);
    padded.resize(width, ' ');
    return padded;
}

std::string fit_end(std::string_view text, std::size_t width) {
    if (text.size() <= width)
        return std::string(text);
    // The dots overwrite kept characters, so the width holds: FILE.TXT as the last 8 characters
    // becomes "...E.TXT".
    return std::string(text.substr(text.size() - width)).replace(0, 3, "...");
}

void insert_char(char* buffer, char character, std::size_t position, std::size_t length) {
    if (position >= length)
        return;
    // A shorter text moves together with its terminator. In a full one the last character is
    // dropped: X put at 1 in ABCDE, with length 5, gives AXBCD.
    std::memmove(buffer + position + 1, buffer + position, length - position - 1);
    buffer[position] = character;
    buffer[length] = '\0';
}

char* strcatn(std::size_t maximum, char* destination,
              std::initializer_list<std::string_view> sources) {
    std::size_t length = std::strlen(destination);
    for (const std::string_view source : sources)
        if (length < maximum)
            length += source.copy(destination + length, maximum - length);
    // The terminator comes on top of the maximum, so the buffer needs one byte more.
    destination[length] = '\0';
    return destination + length;
}

std::string_view without_trailing_blanks(std::string_view text) {
    // For an all-blank text the search gives npos, and adding 1 wraps it to 0, an empty result.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::size_t rtrim(char* text) {
    const std::size_t length = without_trailing_blanks(text).size();
    text[length] = '\0';
    return length;
}

void cut_eol(char* text) {
    char* const end = text + std::strcspn(text, "\r\n");
    *end = '\0';
    std::replace(text, end, '\xFF', ' ');
}

void squeeze_ws(char* text) {
    // Zero at first, which drops leading blanks; each character kept allows two more. Up to two
    // trailing blanks therefore remain.
    int blanks_allowed = 0;
    char* out = text;
    for (const char* in = text; *in; ++in) {
        const auto byte = static_cast<unsigned char>(*in);
        if (byte > ' ' && byte != 0x7F && byte != 0xFF && (byte < 0xB0 || byte > 0xDF)) {
            *out++ = *in;
            blanks_allowed = 2;
        } else if (blanks_allowed > 0) {
            *out++ = ' ';
            --blanks_allowed;
        }
    }
    *out = '\0';
}

std::uint32_t label_number(std::string_view text) {
    std::uint64_t value = 0;
    // Capping at every step keeps the next multiplication by ten within 64 bits.
    for (auto at = std::ranges::find_if(text, is_digit); at != text.end() && is_digit(*at); ++at)
        value = std::min<std::uint64_t>(value * 10 + (*at - '0'), UINT32_MAX);
    return static_cast<std::uint32_t>(value);
}

bool match_pattern(const char* pattern, const char* text) {
    if (!pattern || !text)
        return false;
    // A lone asterisk goes on to the loop instead, which ends at once and matches everything.
    if (pattern[0] == '*' && pattern[1])
        return stristr(pattern + 1, text);
    for (; *pattern != '*'; ++pattern) {
        if (*pattern != '?' && *pattern != to_upper(*text))
            return false;
        if (!*pattern)
            break;
        // The text stays on its terminator, which lets further question marks match: AB? accepts
        // AB.
        if (*text)
            ++text;
    }
    return true;
}

bool stristr(std::string_view pattern, std::string_view text) {
    return std::search(text.begin(), text.end(), pattern.begin(), pattern.end(),
                       [](char c, char wanted) { return to_upper(c) == wanted; }) != text.end();
}

std::string digits_to_zero(std::string_view source) {
    std::string copy(source);
    std::ranges::replace_if(copy, is_digit, '0');
    return copy;
}

int cmp_ignore_digits(std::string_view a, std::string_view b) {
    // Differences beyond the first 19 characters are ignored.
    constexpr std::size_t COMPARED = 19;
    return digits_to_zero(a.substr(0, COMPARED)).compare(digits_to_zero(b.substr(0, COMPARED)));
}
