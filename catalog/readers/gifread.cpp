// GIF pictures: a screen header, then blocks, of which the first image's descriptor is wanted.
#include "catalog/readers/frame.h"

namespace {

constexpr std::size_t SCREEN_SIZE = 13;
enum screen_field { SCREEN_FLAGS = 10 };

enum block_kind { BLOCK_EXTENSION = 0x21, BLOCK_IMAGE = 0x2C };

constexpr std::size_t IMAGE_SIZE = 9;
enum image_field { IMAGE_WIDTH = 4, IMAGE_HEIGHT = 6, IMAGE_FLAGS = 8 };

enum table_flags { TABLE_FOLLOWS = 0x80, TABLE_BITS_LESS_ONE = 0x07 };

// Describes the colour table that the flags announce, if they do; false when it is cut short.
bool gif_colortable(reading& in, unsigned flags, std::string& colours) {
    if (!(flags & TABLE_FOLLOWS))
        return true;
    const unsigned bits = (flags & TABLE_BITS_LESS_ONE) + 1;
    const byte_fields table = in.read(std::size_t{3} << bits);
    colours = colour_count(bits) + (is_grey(table.bytes()) ? MONOCHROME : "");
    return table.whole();
}

// A label, then pieces that each start with their length, up to an empty one.
void skip_extension(reading& in) {
    in.read(1);
    while (const std::size_t length = in.read(1).u8(0))
        in.read(length);
}

reader_result read_gif(reading& in) {
    const byte_fields screen = in.read(SCREEN_SIZE);
    std::string colours = "x0";
    if (!screen.whole() || !screen.holds(0, "GIF") ||
        !gif_colortable(in, screen.u8(SCREEN_FLAGS), colours))
        return READER_CORRUPTED;

    int block = 0;
    while ((block = in.read(1).u8(0)) == BLOCK_EXTENSION)
        skip_extension(in);
    const byte_fields image = in.read(IMAGE_SIZE);
    if (block != BLOCK_IMAGE || !image.whole() ||
        !gif_colortable(in, image.u8(IMAGE_FLAGS), colours))
        return READER_CORRUPTED;
    return in.set_picture(image.le16(IMAGE_WIDTH), image.le16(IMAGE_HEIGHT), colours);
}

} // namespace

reader_result gifadd(std::string_view spec, std::string_view name, int enabled) {
    return run_reader({"gifadd", " is corrupted or not a GIF image\n", read_gif}, spec, name,
                      enabled);
}
