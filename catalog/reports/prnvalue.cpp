/*
 * Cuts the next token off the front of a value line and returns it as a byte from 0 to 255, or as
 * a code saying that the value ends, continues on the next line or cannot be read. The view
 * shrinks with each call, so a caller repeats the call on the same view.
 */
#include "catalog/reports/prnvalue.h"

#include "platform/ascii.h"

#include <algorithm>

namespace {

constexpr int LARGEST_BYTE = 255;

bool is_separator(char c) {
    return c == ' ' || c == ',';
}

char take(std::string_view& line) {
    const char first = line.front();
    line.remove_prefix(1);
    return first;
}

int take_escape(std::string_view& line) {
    // The two strings are matched by index: E is at 2, where the meanings hold 033. C and S give
    // the comma and the space, which would otherwise be skipped as separators.
    constexpr std::string_view letters = "BCEFNRST\\";
    constexpr std::string_view meanings = "\b,\033\f\n\r \t\\";
    if (line.empty())
        return VALUE_GOES_ON;
    const char c = take(line);
    if (const std::size_t at = letters.find(to_upper(c)); at != letters.npos)
        return meanings[at];
    // An escaped digit is the character itself, so \7 gives 55 and not 7. A backslash before a
    // separator gives a zero byte.
    return is_digit(c) ? c : is_separator(c) ? 0 : +BAD_TOKEN;
}

// A backslash ends a number as a separator does.
int take_digits(std::string_view& line, std::size_t base) {
    std::size_t value = 0;
    while (!line.empty() && !is_separator(line.front()) && line.front() != '\\') {
        // An unknown character gives npos, which is above any base and so fails the same test as a
        // digit too large.
        const std::size_t digit = std::string_view("0123456789ABCDEF").find(to_upper(take(line)));
        if (digit >= base)
            return BAD_TOKEN;
        // Holding the value at 256 keeps a long row of digits from wrapping round into the valid
        // range.
        value = std::min<std::size_t>(value * base + digit, LARGEST_BYTE + 1);
    }
    return value > LARGEST_BYTE ? BAD_TOKEN : static_cast<int>(value);
}

// The leading zero is already taken: 033 is read as octal and 0x1B as hexadecimal, both 27. A zero
// standing alone gives 0.
int take_after_zero(std::string_view& line) {
    const char letter = line.empty() ? ' ' : to_upper(line.front());
    if (letter < 'G' || letter > 'Z')
        return take_digits(line, 8);
    // Any of these but the X is dropped.
    take(line);
    return letter == 'X' ? take_digits(line, 16) : 0;
}

} // namespace

int take_token(std::string_view& line) {
    while (!line.empty() && is_separator(line.front()))
        take(line);
    if (line.empty())
        return VALUE_ENDS;
    if (is_digit(line.front()) && line.front() != '0')
        return take_digits(line, 10);
    // Other characters stand for themselves and need no separator, so ABC is three tokens, whereas
    // 12A is a bad number.
    const char first = take(line);
    return first == '0'    ? take_after_zero(line)
           : first == '\\' ? take_escape(line)
                           : static_cast<unsigned char>(first);
}
