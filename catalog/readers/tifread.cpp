// TIFF pictures: a header that gives the byte order and points at the first directory of tags.
#include "catalog/readers/frame.h"

namespace {

constexpr std::size_t HEADER_SIZE = 8;
enum header_field { HEADER_ORDER = 0, HEADER_MAGIC = 2, HEADER_DIRECTORY = 4 };
constexpr word MAGIC = 42;

// A directory is a count and that many of these.
constexpr std::size_t ENTRY_SIZE = 12;
enum entry_field { ENTRY_TAG = 0, ENTRY_TYPE = 2, ENTRY_COUNT = 4, ENTRY_VALUE = 8 };
enum entry_type { TYPE_BYTE = 1, TYPE_SHORT = 3, TYPE_LONG = 4 };
enum entry_tag {
    TAG_WIDTH = 256,
    TAG_HEIGHT = 257,
    TAG_BITS_PER_SAMPLE = 258,
    TAG_PHOTOMETRIC = 262,
    TAG_SAMPLES_PER_PIXEL = 277,
    TAG_GREY_RESPONSE_UNIT = 290,
    TAG_GREY_RESPONSE_CURVE = 291,
};
// The two interpretations below this are shades of grey.
constexpr std::uint32_t PHOTOMETRIC_RGB = 2;
constexpr std::uint64_t MOST_BITS_COUNTED = 14;

// Gathers what the tags of one directory say. The byte order is fixed at construction because
// every later number depends on it; a tag that never comes leaves its field 0.
struct tif_reader {
    const bool big_endian;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bits = 0;
    std::uint32_t samples = 0;
    bool grey = false;

    word u16(const byte_fields& fields, std::size_t at) const {
        return big_endian ? fields.be16(at) : fields.le16(at);
    }
    std::uint32_t u32(const byte_fields& fields, std::size_t at) const {
        return big_endian ? fields.be32(at) : fields.le32(at);
    }

    // 0 unless the entry holds one whole number.
    std::uint32_t tif_value(const byte_fields& entry) const {
        // Several values need not fit in the four bytes of the field, which then holds their
        // position instead. Three 16-bit sample depths of an RGB picture take 6 bytes, so they
        // yield 0 here.
        if (u32(entry, ENTRY_COUNT) > 1)
            return 0;
        // Short values stand at the start of the field and must be read at their own width. In
        // big-endian order a SHORT of 640 is 02 80 00 00, which would be 41943040 if read as a
        // LONG.
        switch (u16(entry, ENTRY_TYPE)) {
        case TYPE_BYTE:
            return entry.u8(ENTRY_VALUE);
        case TYPE_SHORT:
            return u16(entry, ENTRY_VALUE);
        case TYPE_LONG:
            return u32(entry, ENTRY_VALUE);
        }
        return 0;
    }

    // If a tag is repeated, the last one counts, except that grey, once set, stays set whatever
    // the order of the tags.
    void take(const byte_fields& entry) {
        const std::uint32_t value = tif_value(entry);
        // clang-format off
        switch (u16(entry, ENTRY_TAG)) {
        case TAG_WIDTH:               width = value; break;
        case TAG_HEIGHT:              height = value; break;
        case TAG_BITS_PER_SAMPLE:     bits = value; break;
        case TAG_SAMPLES_PER_PIXEL:   samples = value; break;
        case TAG_PHOTOMETRIC:         grey |= value < PHOTOMETRIC_RGB; break;
        case TAG_GREY_RESPONSE_UNIT:
        // The mere presence of a response tag is enough; its value is not looked at.
        case TAG_GREY_RESPONSE_CURVE: grey = true; break;
        }
        // clang-format on
    }

    std::string details() const {
        // Multiplied in 64 bits, since both factors come from the file: 65536 times 65536 would
        // wrap to 0 in 32 bits. If either is 0, the depth is unknown and no colour count is given.
        const std::uint64_t depth = std::uint64_t{bits} * samples;
        return (depth >= 1 && depth <= MOST_BITS_COUNTED ? colour_count(depth) : "") +
               (grey ? MONOCHROME : "");
    }
};

reader_result read_tif(reading& in) {
    const byte_fields header = in.read(HEADER_SIZE);
    tif_reader tif{.big_endian = header.holds(HEADER_ORDER, "MM")};
    // The magic number is read in the order just found: 42 taken the wrong way round would be
    // 10752.
    if (!header.whole() || !(tif.big_endian || header.holds(HEADER_ORDER, "II")) ||
        tif.u16(header, HEADER_MAGIC) != MAGIC)
        return READER_CORRUPTED;

    // A directory that lies outside the file is no picture of any size.
    const byte_fields count = in.read_at(tif.u32(header, HEADER_DIRECTORY), sizeof(word));
    if (!count.whole())
        return READER_CORRUPTED;
    // The entries follow the count directly, so they are read on from there without another seek.
    // One that is cut short rejects the picture, even if its size is already known.
    for (int left = tif.u16(count, 0); left > 0; --left) {
        const byte_fields entry = in.read(ENTRY_SIZE);
        if (!entry.whole())
            return READER_CORRUPTED;
        tif.take(entry);
    }
    return in.set_picture(tif.width, tif.height, tif.details());
}

} // namespace

reader_result tifadd(std::string_view spec, std::string_view name, int enabled) {
    return run_reader({"tifadd", " is corrupted or not a TIF image\n", read_tif}, spec, name,
                      enabled);
}
