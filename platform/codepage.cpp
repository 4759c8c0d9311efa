/*
 * Converts between code page 437 and UTF-8 through tables that are indexed by byte in one
 * direction and searched in the other. Both directions of name conversion rest on decode_utf8: one
 * uses it to tell whether a name is UTF-8 already, the other to take the text apart character by
 * character.
 */
#include "platform/codepage.h"

#include <algorithm>

namespace {

constexpr std::u16string_view control_glyphs = u" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
constexpr char16_t delete_glyph = u'⌂';
constexpr std::u16string_view upper_half = u"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
                                           u"áíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
                                           u"└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
                                           u"αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";
// glyph indexes both tables without a bounds check, so a glyph lost or added in an edit must stop
// the build.
static_assert(control_glyphs.size() == 32 && upper_half.size() == 128);

char16_t glyph(unsigned char byte) {
    if (byte < 0x20)
        return control_glyphs[byte];
    if (byte == 0x7F)
        return delete_glyph;
    return byte < 0x80 ? byte : upper_half[byte - 0x80];
}

} // namespace

void append_glyph(std::string& utf8, unsigned char byte) {
    const char16_t code = glyph(byte);
    // Byte 0x82 is U+00E9 and takes two bytes, C3 A9; byte 0xDB is U+2588 and takes three, E2 96
    // 88.
    if (code < 0x80) {
        utf8 += static_cast<char>(code);
        return;
    }
    if (code < 0x800) {
        utf8 += static_cast<char>(0xC0 | code >> 6);
    } else {
        utf8 += static_cast<char>(0xE0 | code >> 12);
        utf8 += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    }
    utf8 += static_cast<char>(0x80 | (code & 0x3F));
}

int utf8_length(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    // 0x80 to 0xBF only continue a sequence, 0xC0 and 0xC1 could only begin an overlong one, and
    // leads above 0xF4 lie past U+10FFFF.
    if (lead < 0xC2 || lead > 0xF4)
        return 0;
    return lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

int decode_utf8(std::string_view text, char32_t& code) {
    const auto lead = static_cast<unsigned char>(text.front());
    const int length = utf8_length(lead);
    if (length == 0 || text.size() < static_cast<std::size_t>(length))
        return 0;
    // The shift binds tighter than the mask: a lead of two bytes keeps 5 bits, of three 4, of four
    // 3.
    code = length == 1 ? lead : lead & 0x7F >> length;
    for (const char next : text.substr(1, length - 1)) {
        if ((next & 0xC0) != 0x80)
            return 0;
        code = code << 6 | (next & 0x3F);
    }
    return length;
}

int to_codepage(char32_t code) {
    if (code < 0x80)
        return static_cast<int>(code);
    // Without the range test the cast would cut U+100E9 down to U+00E9 and find a false match. The
    // pictures of control bytes are not searched, so they give -1.
    const auto at = code > 0xFFFF ? upper_half.npos : upper_half.find(static_cast<char16_t>(code));
    return at == upper_half.npos ? -1 : static_cast<int>(0x80 + at);
}

std::string host_spelling(std::string_view name) {
    // Plain ASCII, what every alias is, spares the decoding.
    if (std::ranges::all_of(name, [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(name);
    char32_t code = 0;
    std::string_view rest = name;
    // Stops at the first malformed sequence. Only a name that decodes to its very end counts as
    // UTF-8; otherwise every byte of it is taken as code page text.
    for (int length = 0; !rest.empty() && (length = decode_utf8(rest, code)) > 0;)
        rest.remove_prefix(length);
    if (rest.empty())
        return std::string(name);
    std::string utf8;
    for (const char byte : name)
        append_glyph(utf8, byte);
    return utf8;
}

std::string dos_spelling(std::string_view utf8) {
    std::string text;
    while (!utf8.empty()) {
        char32_t code = 0;
        const int length = decode_utf8(utf8, code);
        // A byte that starts no valid sequence is kept as it is, and decoding resumes at the next
        // one.
        const int byte = length > 0 ? to_codepage(code) : static_cast<unsigned char>(utf8.front());
        text += byte < 0 ? '_' : static_cast<char>(byte);
        utf8.remove_prefix(length > 0 ? length : 1);
    }
    return text;
}
