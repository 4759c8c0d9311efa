// PCX pictures: a header with a palette of 16 colours; a larger palette ends the file.
#include "catalog/readers/frame.h"

namespace {

constexpr std::uint8_t MARK = 0x0A;
constexpr std::size_t HEADER_SIZE = 128;
enum header_field {
    HEADER_MARK = 0,
    HEADER_BITS_PER_PLANE = 3,
    HEADER_LEFT = 4,
    HEADER_TOP = 6,
    HEADER_RIGHT = 8,
    HEADER_BOTTOM = 10,
    HEADER_PALETTE = 16,
    HEADER_PLANES = 65,
    HEADER_PALETTE_TYPE = 68,
};
constexpr word PALETTE_GREY_SCALE = 2;
constexpr unsigned HEADER_PALETTE_BITS = 4;

constexpr std::uint8_t END_PALETTE_MARK = 0x0C;
constexpr unsigned END_PALETTE_BITS = 8;
// One mark byte and 256 colours of three bytes each, 769 bytes in all, counted back from the end
// of the file.
constexpr std::int64_t END_PALETTE_SIZE = 1 + (3 << END_PALETTE_BITS);

constexpr unsigned MOST_BITS = 32;

// The cases run from cheap to costly: the file is read again only for pictures of 5 to 8 bits
// whose header does not already call them grey.
const char* grey_mark(reading& in, const byte_fields& header, unsigned bits) {
    if (bits > END_PALETTE_BITS) // true colour, without a palette
        return "";
    if (header.le16(HEADER_PALETTE_TYPE) == PALETTE_GREY_SCALE)
        return ", grayscale";
    if (bits <= HEADER_PALETTE_BITS)
        return is_grey(header.bytes(HEADER_PALETTE, 3 << bits)) ? MONOCHROME : "";
    const byte_fields palette = in.read_at(in.file.length() - END_PALETTE_SIZE, END_PALETTE_SIZE);
    // Without the mark, those 769 bytes are no palette and nothing is claimed. Only colours that a
    // pixel can select are compared: 5 bits give 3 << 5 = 96 bytes, or 32 colours.
    return palette.u8(0) == END_PALETTE_MARK && is_grey(palette.bytes(1, 3 << bits)) ? MONOCHROME
                                                                                     : "";
}

reader_result read_pcx(reading& in) {
    const byte_fields header = in.read(HEADER_SIZE);
    // Both edges belong to the picture, so 0 to 639 is 640 wide. A right edge left of the left one
    // gives 0 or less, which is rejected below.
    const int width = header.le16(HEADER_RIGHT) - header.le16(HEADER_LEFT) + 1;
    const int height = header.le16(HEADER_BOTTOM) - header.le16(HEADER_TOP) + 1;
    // A plane count of 0 is taken as 1. Three planes of 8 bits make 24, four planes of 1 bit make
    // 4.
    const unsigned bits =
        std::max<unsigned>(header.u8(HEADER_PLANES), 1) * header.u8(HEADER_BITS_PER_PLANE);
    if (!header.whole() || header.u8(HEADER_MARK) != MARK || width < 1 || height < 1 || bits == 0 ||
        bits > MOST_BITS)
        return READER_CORRUPTED;
    return in.set_picture(width, height, colour_count(bits) + grey_mark(in, header, bits));
}

} // namespace

reader_result pcxadd(std::string_view spec, std::string_view name, int enabled) {
    return run_reader({"pcxadd", " is corrupted or not a PCX image\n", read_pcx}, spec, name,
                      enabled);
}
