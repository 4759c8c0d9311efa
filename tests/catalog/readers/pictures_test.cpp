/*
 * Runs picture files through the catalog's readers and checks the text stored as the category of
 * the file's entry, such as "24x10x32". Stored pictures cover the ordinary forms, while byte
 * strings built or patched in the tests reach rarer headers, damage and memory limits. The name
 * passed with the bytes decides which format is expected, so a JPG named T.TIF counts as a damaged
 * TIF. After damage the category has to read "as it was".
 */
#include "tests/catalog/readers/fixture.h"

namespace {

std::string fixture(const char* name) {
    return read_file(fixtures / "pictures" / name);
}

class Pictures : public ReaderTest {
protected:
    // A picture is entry 0 of the table and its description belongs to that entry. The returned
    // string is a copy, so a caller can keep it across later reads, as the truncation test does
    // with the description of the whole file.
    static std::string category() { return std::string(file_table[0].category.view()); }
};

TEST_F(Pictures, OfRealToolsAreDescribed) {
    const std::pair<const char*, const char*> cases[] = {
        {"colour.gif", "24x10x32"},
        {"bilevel.gif", "24x10x2, monochrome"},
        {"wide.gif", "40000x1x2, monochrome"},
        {"colour.jpg", "24x10x24 bits"},
        {"progress.jpg", "24x10x24 bits"},
        {"grey.jpg", "24x10x8 bits, monochrome"},
        {"colour.bmp", "24x10x16777216"},
        {"alpha.bmp", "24x10x4294967296"},
        {"os2.bmp", "24x10x2"},
        {"bilevel.pcx", "24x10x2, monochrome"},
        {"grey.pcx", "24x10x256, monochrome"},
        {"palette.pcx", "24x10x256"},
        {"colour.pcx", "24x10x16777216"},
        {"colour.tif", "24x10"},
        {"motorola.tif", "24x10x256, monochrome"},
        {"wide.tif", "40000x1x2, monochrome"},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(read_fixture(fs::path("pictures") / name), READER_DONE) << name;
        EXPECT_EQ(category(), expected) << name;
    }
}

TEST_F(Pictures, RarerFormsAreDescribed) {
    // An image descriptor at left 0 and top 0, 3 wide and 2 high, which still lacks its flags
    // byte. Flags of 0x81 announce a local colour table of 2^(1+1) = 4 colours, thus 12 bytes, and
    // those 4 win over the 2 global colours that 0x80 announces.
    const std::string gif_image = "," + u32(0) + u16(3) + u16(2);
    // Length 17, 12 bits per sample, height 0x9C40 = 40000, width 1 and 3 components, which makes
    // 12 * 3 = 36 bits. The s suffix is needed because a plain literal would end at its first zero
    // byte.
    const std::string jpg_frame = "\0\x11\x0C\x9C\x40\0\x01\x03"s;
    // A JPG segment length counts its own two bytes, so 0xFFF0 is followed by 0xFFEE bytes of
    // data. A negative BMP height is described as positive. PCX stores the last column, not the
    // width: 65535 - 0 + 1 = 65536.
    const std::tuple<const char*, std::string, const char*> cases[] = {
        {"T.GIF", filled("GIF89a", 13) + gif_image + '\0', "3x2x0"},
        {"T.GIF",
         filled("GIF89a", 10) + "\x80..aaabbb" + gif_image +
             "\x81"
             "aaabbbcccddx",
         "3x2x4"},
        {"T.JPG", "\xFF\xD8\xFF\xFF\xFF\xC4\0\x02\xFF\xFF\xC3"s + jpg_frame, "1x40000x36 bits"},
        {"T.JPG", "\xFF\xD8\xFF\xE1\xFF\xF0" + std::string(0xFFEE, 'x') + "\xFF\xC1" + jpg_frame,
         "1x40000x36 bits"},
        {"T.BMP", patched(fixture("colour.bmp"), 18, u32(70000) + u32(-10)), "70000x10x16777216"},
        {"T.BMP", patched(fixture("colour.bmp"), 28, u16(0)), "24x10"},
        {"T.BMP", patched(fixture("os2.bmp"), 18, u16(40000)).substr(0, 36), "40000x10x2"},
        {"T.PCX", patched(fixture("palette.pcx"), 68, u16(2)), "24x10x256, grayscale"},
        {"T.PCX", patched(fixture("colour.pcx"), 8, u16(65535)), "65536x10x16777216"},
        {"T.TIF", "MM\0*\0\0\0\x08\0\0"s, "0x0"},
    };
    for (const auto& [name, bytes, expected] : cases) {
        EXPECT_EQ(read(bytes, name), READER_DONE) << expected;
        EXPECT_EQ(category(), expected);
    }
}

TEST_F(Pictures, ADamagedOneIsReportedAndKeepsItsCategory) {
    // The JPG segment length of 1 is less than the two bytes it occupies, and the PCX left edge of
    // 30 lies beyond the right one. The TIF directory placed on the last byte leaves one byte for
    // a two-byte count.
    const std::tuple<const char*, std::string, const char*> cases[] = {
        {"T.GIF", fixture("colour.gif").substr(0, 50), "a GIF"},
        {"T.GIF", filled("GIF89a", 13) + ";and no image", "a GIF"},
        {"T.GIF", filled("GIF89a", 13) + "," + u32(0) + u16(3) + u16(2) + "\x81" + "aaabbbcc",
         "a GIF"},
        {"T.JPG", patched(fixture("colour.jpg"), 4, "\0\1"s), "a JPG"},
        {"T.BMP", patched(fixture("colour.bmp"), 14, u32(11)), "a WIN-3 or OS/2 BMP"},
        {"T.PCX", patched(fixture("colour.pcx"), 4, u16(30)), "a PCX"},
        {"T.PCX", patched(fixture("colour.pcx"), 65, "\xFF"), "a PCX"},
        {"T.TIF", patched(fixture("colour.tif"), 4, u32(0x80000000)), "a TIF"},
        {"T.TIF", patched(fixture("colour.tif"), 4, u32(fixture("colour.tif").size() - 1)),
         "a TIF"},
        {"T.TIF", fixture("colour.jpg"), "a TIF"},
    };
    for (const auto& [name, bytes, kind] : cases) {
        EXPECT_EQ(read(bytes, name), READER_CORRUPTED);
        EXPECT_THAT(messages,
                    StartsWith("A:\\"s + name + " is corrupted or not " + kind + " image\n"));
        EXPECT_EQ(category(), "as it was");
    }
}

TEST_F(Pictures, OneCutAnywhereIsReportedOrStillDescribedRight) {
    for (const auto& picture : fs::directory_iterator(fixtures / "pictures")) {
        const std::string name = upper_case(picture.path().filename().string());
        read_fixture(picture.path());
        const std::string whole = category();
        // The body sees the full size less one down to 1. Shrinking the copy on the drive in place
        // works because the sizes only fall.
        for (std::size_t size = picture.file_size(); size-- > 1;) {
            fs::resize_file(drive('A') / name, size);
            if (read_on_disk(name) == READER_CORRUPTED)
                ASSERT_EQ(category(), "as it was") << name << size;
            else // a PCX file loses the mark with its palette
                ASSERT_THAT(whole, testing::AnyOf(category(), category() + ", monochrome"))
                    << name << size;
        }
    }
}

TEST_F(Pictures, AShortageOfMemoryStopsTheIndexing) {
    failing_allocation = 1; // after the stream's buffer
    EXPECT_EQ(read(fixture("grey.jpg"), "T.JPG", " "), READER_STOPPED);
    EXPECT_THAT(messages, HasSubstr("Out of memory in jpgadd"));
    EXPECT_TRUE(stop_flag);
}

TEST_F(Pictures, LittleMemoryLeftStopsTheIndexingAfterTheCategory) {
    // One below the limit: the description is still stored before indexing stops, unlike a failed
    // allocation.
    memory = LOW_MEMORY - 1;
    EXPECT_EQ(read(fixture("colour.gif"), "T.GIF", " "), READER_STOPPED);
    EXPECT_THAT(messages, HasSubstr("Almost out of memory, directory partially processed"));
    EXPECT_TRUE(stop_flag);
    EXPECT_EQ(category(), "24x10x32");
}

} // namespace
