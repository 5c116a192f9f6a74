#pragma once

#include <cstring>
#include <memory>
#include <string>

// A NUL-terminated copy in a heap block of exactly its size, so a read past the terminator is caught.
class ExactText {
public:
    explicit ExactText(const std::string& bytes) : text_(new char[bytes.size() + 1]) {
        std::memcpy(text_.get(), bytes.data(), bytes.size());
        text_[bytes.size()] = '\0';
    }

    const char* get() const { return text_.get(); }
    // Where the terminator sits (embedded NULs end the text earlier).
    const char* end() const { return text_.get() + std::strlen(text_.get()); }

private:
    std::unique_ptr<char[]> text_;
};
