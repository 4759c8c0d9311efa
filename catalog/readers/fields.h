// Bytes read from a file that is not to be trusted, and the fields in them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

// Whatever lies beyond the bytes that were read is empty, or zero.
class byte_fields {
public:
    byte_fields(std::string bytes, std::size_t wanted)
        : bytes_(std::move(bytes)), wanted_(wanted) {}

    // The file did not end before all of them were read.
    bool whole() const { return bytes_.size() == wanted_; }
    std::size_t size() const { return bytes_.size(); }

    std::string_view bytes(std::size_t at = 0, std::size_t width = std::string_view::npos) const {
        return std::string_view(bytes_).substr(std::min(at, size()), width);
    }
    // Up to its zero byte or the end of its field.
    std::string_view text(std::size_t at, std::size_t width = std::string_view::npos) const {
        const std::string_view field = bytes(at, width);
        return field.substr(0, field.find('\0'));
    }
    bool holds(std::size_t at, std::string_view mark) const { return bytes(at).starts_with(mark); }

    std::uint8_t u8(std::size_t at) const { return at < size() ? bytes_[at] : 0; }
    std::uint16_t le16(std::size_t at) const { return u8(at) | u8(at + 1) << 8; }
    std::uint16_t be16(std::size_t at) const { return u8(at) << 8 | u8(at + 1); }
    std::uint32_t le32(std::size_t at) const {
        return le16(at) | std::uint32_t{le16(at + 2)} << 16;
    }
    std::uint32_t be32(std::size_t at) const {
        return std::uint32_t{be16(at)} << 16 | be16(at + 2);
    }
    std::uint64_t le64(std::size_t at) const {
        return le32(at) | std::uint64_t{le32(at + 4)} << 32;
    }

private:
    std::string bytes_;
    std::size_t wanted_;
};
