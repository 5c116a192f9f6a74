#pragma once

#include <cstddef>
#include <deque>
#include <string>

// The newest lines of a Python mesh's radio log, as the mesh writes them (each once it is final):
// the mesh lets go of what it wrote, as `--run` does, and this keeps a bounded tail for `mesh.log`.
class KeptLogLines {
public:
    static constexpr std::size_t mostLines = 100'000;
    static constexpr std::size_t mostBytes = 32u << 20;

    void add(const std::string& line) {
        lines_.push_back(line);
        bytes_ += line.size();
        while (lines_.size() > mostLines || bytes_ > mostBytes) {
            bytes_ -= lines_.front().size();
            lines_.pop_front();
        }
    }
    std::string text() const {
        std::string all;
        all.reserve(bytes_);
        for (const std::string& line : lines_) all += line;
        return all;
    }

private:
    std::deque<std::string> lines_;
    std::size_t bytes_ = 0;
};
