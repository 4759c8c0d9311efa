// JPEG pictures: a chain of segments, of which the frame header is wanted. Numbers are big-endian.
#include "catalog/readers/frame.h"

namespace {

constexpr std::string_view START_OF_IMAGE = "\xFF\xD8";
// It begins every marker, and may be repeated before one as filling.
constexpr std::uint8_t MARK = 0xFF;

constexpr std::size_t FRAME_SIZE = 10;
enum segment_field {
    SEGMENT_MARK = 0,
    SEGMENT_CODE = 1,
    SEGMENT_LENGTH = 2, // counts from here
    FRAME_PRECISION = 4,
    FRAME_HEIGHT = 5,
    FRAME_WIDTH = 7,
    FRAME_COMPONENTS = 9,
};

// Baseline, extended, progressive or lossless. The three others in this range are tables.
bool is_frame(int code) {
    return code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
}

reader_result describe_frame(reading& in, const byte_fields& frame) {
    const int components = frame.u8(FRAME_COMPONENTS);
    return in.set_picture(frame.be16(FRAME_WIDTH), frame.be16(FRAME_HEIGHT),
                          'x' + std::to_string(frame.u8(FRAME_PRECISION) * components) + " bits" +
                              (components == 1 ? MONOCHROME : ""));
}

reader_result read_jpg(reading& in) {
    if (!in.read(START_OF_IMAGE.size()).holds(0, START_OF_IMAGE))
        return READER_CORRUPTED;
    for (std::int64_t position = in.file.tell();;) {
        const byte_fields segment = in.read_at(position, FRAME_SIZE);
        if (!segment.whole() || segment.u8(SEGMENT_MARK) != MARK)
            return READER_CORRUPTED;
        if (segment.u8(SEGMENT_CODE) == MARK) {
            ++position;
            continue;
        }
        if (segment.be16(SEGMENT_LENGTH) < sizeof(word))
            return READER_CORRUPTED;
        if (is_frame(segment.u8(SEGMENT_CODE)))
            return describe_frame(in, segment);
        position += SEGMENT_LENGTH + segment.be16(SEGMENT_LENGTH);
    }
}

} // namespace

reader_result jpgadd(std::string_view spec, std::string_view name, int enabled) {
    return run_reader({"jpgadd", " is corrupted or not a JPG image\n", read_jpg}, spec, name,
                      enabled);
}
