#include "catalog/storage/dbrecords.h"
#include "platform/files.h"
#include "tests/catalog/fixture.h"

namespace {

using Records = CatalogTest;

const volrec big_disk = {make_disk_name("BIG"), 0xF0000001, 2, 70000, 66000, 0x1E22, 'Y'};
const db_file member = {"NAME", "EXT", 0x0102, 0x0304, 0x05060708, true, 3, 9, "note", ""};

std::string written(db_layout layout) {
    dos_stream file = dos_create("OUT", stream_mode::binary);
    db_writer writer(file, layout);
    EXPECT_TRUE(writer.write_header({1, 2, 3}) && writer.write(big_disk) &&
                writer.write(db_subdir{5, "\\DIR"}) && writer.write(member) && file.close());
    return read_file("OUT");
}

TEST_F(Records, TheLayoutsDifferInTheWidthOfTheirCounts) {
    const std::string space = "BIG        " + u32(0xF0000001) + u32(2);
    const std::string tail = u16(65535) + u16(0x1E22) + 'Y';
    const std::string head = "NAME\0\0\0\0\0EXT\0\2\1\4\3\10\7\6\5"s;
    EXPECT_EQ(written(db_layout::standard), "MORVALIS\n5.34\n" + u16(1) + u16(2) + u16(3) + space +
                                                u16(65535) + tail + u16(5) + "\\DIR\n" + head +
                                                u16(0x8003) + u16(9) + "Cnote\nC\n");
    EXPECT_EQ(written(db_layout::extended), "MORVBULK\n5.34\n" + u32(1) + u32(2) + u32(3) + space +
                                                u32(70000) + tail + u32(5) + "\\DIR\n" + head +
                                                u32(0x80000003) + u32(9) + "Cnote\nC\n");
}

TEST_F(Records, EitherLayoutIsReadBackWhereverTheBufferEnds) {
    for (const db_layout layout : {db_layout::standard, db_layout::extended}) {
        const std::string bytes = written(layout);
        for (std::size_t buffer = 1; buffer <= bytes.size(); ++buffer) {
            dos_stream in = dos_open("OUT", stream_mode::binary);
            ASSERT_TRUE(in.set_buffer_size(buffer));
            db_reader reader(in);
            ASSERT_EQ(reader.read_signature(), db_reader::signature::known);

            dos_stream out = dos_create("COPY", stream_mode::binary);
            db_writer writer(out, reader.layout());
            const auto copy = [&](auto record) {
                return reader.read(record) && writer.write(record);
            };
            db_counts counts;
            ASSERT_TRUE(reader.read_version() && reader.read(counts) &&
                        writer.write_header(counts) && copy(volrec{}) && copy(db_subdir{}) &&
                        copy(db_file{}) && out.close());
            ASSERT_EQ(read_file("COPY"), bytes) << buffer;
        }
    }
}

} // namespace
