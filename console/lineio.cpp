#include "console/lineio.h"

char* get_line(char* buffer, std::size_t len, dos_stream& stream, bool strip) {
    for (std::size_t at = 0; at < len; ++at) {
        const int byte = stream.get();
        buffer[at] = static_cast<char>(strip ? byte & 0x7F : byte);
        if (byte == EOF || buffer[at] == '\n' || at == len - 1) {
            buffer[at] = '\0';
            return byte == EOF ? nullptr : buffer;
        }
    }
    return nullptr;
}

int put_line(std::string_view text, dos_stream& stream) {
    return stream.write(text) && stream.put('\n') ? 0 : -1;
}

int fseek_fast(dos_stream& stream, std::int64_t offset, int origin) {
    if (origin != SEEK_SET && origin != SEEK_CUR && origin != SEEK_END)
        return -1;
    if (origin == SEEK_CUR && stream.seek_in_buffer(offset))
        return 0;
    return stream.seek(offset, origin) ? 0 : -1;
}

bool get_word(dos_stream& stream, word& value) {
    char bytes[2];
    if (stream.read(bytes, sizeof bytes) != sizeof bytes)
        return false;
    value = le16(bytes);
    return true;
}

bool put_word(dos_stream& stream, word value) {
    std::string bytes;
    append_le16(bytes, value);
    return stream.write(bytes);
}
