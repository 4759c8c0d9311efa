// BMP pictures: a file header, then a bitmap header in one of two forms, told apart by its size.
#include "catalog/readers/frame.h"

namespace {

constexpr std::size_t HEADERS_SIZE = 54;
enum header_field { BITMAP_HEADER_SIZE = 14 }; // counts from here

constexpr std::uint32_t SMALLEST_NARROW_HEADER = 12;
enum narrow_field { NARROW_WIDTH = 18, NARROW_HEIGHT = 20, NARROW_BITS = 24 };

constexpr std::uint32_t SMALLEST_WIDE_HEADER = 16;
enum wide_field { WIDE_WIDTH = 18, WIDE_HEIGHT = 22, WIDE_BITS = 28 };

// A bitmap that wraps a PNG or JPEG picture says 0 bits.
std::string colours(unsigned bits) {
    return bits >= 1 && bits <= 32 ? colour_count(bits) : "";
}

// A picture stored from the top down has a negative height.
std::uint32_t magnitude(std::uint32_t value) {
    return value > INT32_MAX ? 0 - value : value;
}

reader_result read_bmp(reading& in) {
    const byte_fields header = in.read(HEADERS_SIZE);
    const std::uint64_t size = header.le32(BITMAP_HEADER_SIZE);
    // With a short header, a tiny picture is complete in fewer bytes than were asked for.
    if (!header.holds(0, "BM") || size < SMALLEST_NARROW_HEADER ||
        (!header.whole() && header.size() < BITMAP_HEADER_SIZE + size))
        return READER_CORRUPTED;
    if (size < SMALLEST_WIDE_HEADER)
        return in.set_picture(header.le16(NARROW_WIDTH), header.le16(NARROW_HEIGHT),
                              colours(header.le16(NARROW_BITS)));
    return in.set_picture(magnitude(header.le32(WIDE_WIDTH)), magnitude(header.le32(WIDE_HEIGHT)),
                          colours(header.le16(WIDE_BITS)));
}

} // namespace

reader_result bmpadd(std::string_view spec, std::string_view name, int enabled) {
    return run_reader({"bmpadd", " is corrupted or not a WIN-3 or OS/2 BMP image\n", read_bmp},
                      spec, name, enabled);
}
