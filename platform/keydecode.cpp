/*
 * Decodes one event at a time from the front of the bytes and keeps no state between calls.
 * decode_input handles characters itself and passes anything that starts with ESC to
 * decode_escape, which tries decode_sequence and then Alt with a letter. The length in the result
 * tells the caller how many bytes to drop; 0 asks it to call again with more bytes, or with
 * complete set. Sequences that are whole but unknown are used up without a key, so that their
 * tails do not turn into typed text.
 */
#include "platform/keydecode.h"

#include "platform/ascii.h"
#include "platform/codepage.h"

#include <array>

namespace {

constexpr char ESC = 27;
constexpr auto npos = std::string_view::npos;

// The letter keys by scan code, from 10h on.
constexpr unsigned FIRST_LETTER_SCAN = 0x10;
// The index plus 10h is the scan code, and dots fill codes without a letter: A is at index 14, so
// its code is 1Eh.
constexpr std::string_view letter_keys = "QWERTYUIOP....ASDFGHJKL.....ZXCVBNM";

// A 0 in either of the first two fields means that the key has no such form.
struct special_key {
    char final_byte; // of "ESC [ x" and "ESC O x"
    int number;      // of "ESC [ n ~"
    unsigned char scan;
    unsigned char ctrl_scan;
};

// One key may have several rows: "ESC [ H", "ESC [ 1 ~" and "ESC [ 7 ~" all give 47h.
constexpr special_key special_keys[] = {
    {'A', 0, 0x48, 0x48},  {'B', 0, 0x50, 0x50},  {'C', 0, 0x4D, 0x74},  {'D', 0, 0x4B, 0x73},
    {'H', 1, 0x47, 0x77},  {'F', 4, 0x4F, 0x75},  {0, 7, 0x47, 0x77},    {0, 8, 0x4F, 0x75},
    {0, 2, 0x52, 0x52},    {0, 3, 0x53, 0x53},    {0, 5, 0x49, 0x84},    {0, 6, 0x51, 0x76},
    {'P', 11, 0x3B, 0x5E}, {'Q', 12, 0x3C, 0x5F}, {'R', 13, 0x3D, 0x60}, {'S', 14, 0x3E, 0x61},
    {0, 15, 0x3F, 0x62},   {0, 17, 0x40, 0x63},   {0, 18, 0x41, 0x64},   {0, 19, 0x42, 0x65},
    {0, 20, 0x43, 0x66},   {0, 21, 0x44, 0x67},   {'c', 0, 0x74, 0x74},  {'d', 0, 0x73, 0x73},
};

constexpr unsigned F1_SCAN = 0x3B;
constexpr unsigned F10_SCAN = 0x44;
constexpr unsigned SHIFT_F1_SCAN = 0x54;
constexpr unsigned ALT_F1_SCAN = 0x68;

// A sequence carries the sum of these, plus one.
enum modifier { SHIFT = 1, ALT = 2, CTRL = 4, META = 8 };

bool is_function_key(unsigned scan) {
    return scan >= F1_SCAN && scan <= F10_SCAN;
}

unsigned scan_of(const special_key& special, int modifiers) {
    // Ctrl goes before Alt, and Alt before Shift.
    if (modifiers & CTRL)
        return special.ctrl_scan;
    if (!modifiers || !is_function_key(special.scan))
        return special.scan;
    // F3 is 3Dh, two after F1, so Shift makes it 54h + 2 = 56h and Alt 6Ah.
    return special.scan - F1_SCAN + (modifiers & (ALT | META) ? ALT_F1_SCAN : SHIFT_F1_SCAN);
}

input_event skip(std::size_t length) {
    return {.length = length};
}

input_event key(std::size_t length, unsigned code) {
    return {.kind = input_event::key, .length = length, .code = static_cast<word>(code)};
}

std::array<int, 3> read_numbers(std::string_view text) {
    std::array<int, 3> numbers{};
    std::size_t index = 0;
    for (const char c : text) {
        // Missing numbers stay 0, and those after the third are ignored: "1;5" gives 1, 5, 0. The
        // limit of 9999 keeps a long run of digits from overflowing.
        if (c == ';')
            ++index;
        else if (is_digit(c) && index < numbers.size())
            numbers[index] = std::min(numbers[index] * 10 + (c - '0'), 9999);
    }
    return numbers;
}

input_event mouse(std::size_t length, std::array<int, 3> report, bool pressed) {
    constexpr int MODIFIER_KEYS = 4 | 8 | 16;
    // A left press with Ctrl, 16, becomes 0 and still counts as left. Other bits remain, so a code
    // such as 35 is no press.
    const int what = report[0] & ~MODIFIER_KEYS;
    return {.kind = input_event::mouse,
            .length = length,
            .row = report[2],
            .col = report[1],
            .button = pressed && what == 0   ? 0
                      : pressed && what == 2 ? 1
                                             : -1};
}

// "ESC [" or "ESC O", parameters, and a final byte. Length 0 when the end is still to come.
input_event decode_sequence(std::string_view bytes) {
    // This form and the next must be caught before the general scan, which would take the third
    // byte as the final one and leave the rest to be read as typing.
    if (bytes.starts_with("\033[[")) { // F1 to F5 on the Linux console
        if (bytes.size() < 4)
            return {};
        return bytes[3] >= 'A' && bytes[3] <= 'E' ? key(4, (F1_SCAN + bytes[3] - 'A') << 8)
                                                  : skip(4);
    }
    if (bytes.starts_with("\033[M")) { // the mouse, on a terminal without the newer reports
        const auto number = [&](int i) { return static_cast<unsigned char>(bytes[i]) - 32; };
        return bytes.size() < 6 ? input_event{} : mouse(6, {number(3), number(4), number(5)}, true);
    }

    const std::size_t end = bytes.find_first_not_of("0123456789:;<=>?", 2);
    if (end == npos)
        return {};
    const char final_byte = bytes[end];
    // A control character breaks the sequence off. It is not used up itself, as it may be the ESC
    // of the next key.
    if (final_byte < ' ')
        return skip(end);
    const std::array<int, 3> numbers = read_numbers(bytes.substr(2, end - 2));
    // "ESC [ < 0;12;5M" is a left press at column 12, row 5; any other final byte reports no
    // press.
    if (bytes[2] == '<')
        return mouse(end + 1, numbers, final_byte == 'M');
    if (bytes.starts_with("\033OM")) // Enter on the keypad
        return key(3, '\r');

    const bool numbered = final_byte == '~' || final_byte == '^';
    // The Linux console sends either of these for Shift-F1, depending on its keymap.
    if (final_byte == '~' && (numbers[0] == 23 || numbers[0] == 25))
        return key(end + 1, SHIFT_F1_SCAN << 8);
    // Older terminals leave out the "1;" before the modifiers.
    const int sum = numbered || numbers[1] ? numbers[1] : numbers[0];
    // "ESC [ 1;5C" has the sum 5, so 4, Ctrl, and gives 74h. Without the max, a missing sum would
    // become -1, which has every modifier bit set.
    const int modifiers =
        final_byte == '^' ? CTRL : std::max(sum - 1, 0) & (SHIFT | ALT | CTRL | META);
    // A numbered sequence must not match the rows whose number is 0.
    for (const special_key& special : special_keys)
        if (numbered ? special.number && special.number == numbers[0]
                     : special.final_byte == final_byte)
            return key(end + 1, scan_of(special, modifiers) << 8);
    return skip(end + 1);
}

input_event decode_escape(std::string_view bytes, bool complete) {
    if (bytes.size() == 1)
        return complete ? key(1, ESC) : input_event{};
    if (bytes[1] == '[' || bytes[1] == 'O') {
        const input_event event = decode_sequence(bytes);
        if (event.length > 0 || !complete)
            return event;
        // An unfinished sequence is dropped when nothing more will come. With just two bytes, "ESC
        // O" becomes Alt+O below, and "ESC [" the Esc key followed by a bracket.
        if (bytes.size() > 2)
            return skip(bytes.size());
    }
    if (bytes[1] == ESC && bytes.size() > 2 && bytes[2] != ESC) {
        // Some terminals put ESC before a function key for Alt, as they do before a letter.
        const input_event event = decode_escape(bytes.substr(1), complete);
        if (event.length == 0)
            return event;
        if (const unsigned scan = event.code >> 8; is_function_key(scan))
            return key(event.length + 1, (scan - F1_SCAN + ALT_F1_SCAN) << 8);
    }
    if (is_letter(bytes[1]))
        return key(2, (FIRST_LETTER_SCAN + letter_keys.find(to_upper(bytes[1]))) << 8);
    // Only the ESC is used; what follows is decoded by the next call.
    return key(1, ESC);
}

} // namespace

input_event decode_input(std::string_view bytes, bool complete) {
    if (bytes.front() == ESC)
        return decode_escape(bytes, complete);
    if (bytes.front() == 0x7F)
        return key(1, '\b');

    char32_t character = 0;
    const int length = decode_utf8(bytes, character);
    // Waits only while the character has fewer bytes than its first byte announces. A malformed
    // one loses a single byte, and decoding resumes at the next.
    if (length == 0)
        return !complete && std::ssize(bytes) < utf8_length(bytes.front()) ? input_event{}
                                                                           : skip(1);
    const int code = to_codepage(character);
    return code > 0 ? key(length, code) : skip(length);
}

char alt_letter(unsigned scan) {
    // A scan code below 10h wraps round to a huge index, which the size test rejects.
    const std::size_t index = scan - FIRST_LETTER_SCAN;
    return index < letter_keys.size() && letter_keys[index] != '.' ? letter_keys[index] : 0;
}
