#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Reads a fuzz input front to back; past the end every read gives zeros, so any input decodes.
class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool empty() const { return position_ >= size_; }

    uint8_t byte() { return position_ < size_ ? data_[position_++] : 0; }

    uint16_t u16() {
        const uint16_t high = byte();
        return static_cast<uint16_t>(high << 8 | byte());
    }

    uint32_t u32() {
        const uint32_t high = u16();
        return high << 16 | u16();
    }

    int32_t i32() { return static_cast<int32_t>(u32()); }

    // A text of 0..254 bytes, or with the marker 255 of up to 65535 bytes, cut at the end of the input.
    std::string text() {
        size_t length = byte();
        if (length == 255) length = u16();
        const size_t available = size_ - (position_ < size_ ? position_ : size_);
        if (length > available) length = available;
        std::string out(reinterpret_cast<const char*>(data_ + position_), length);
        position_ += length;
        return out;
    }

    // Everything not read yet.
    std::string rest() {
        std::string out;
        if (position_ < size_) out.assign(reinterpret_cast<const char*>(data_ + position_), size_ - position_);
        position_ = size_;
        return out;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
};
