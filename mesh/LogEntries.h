#pragma once

#include <cstddef>
#include <deque>
#include <stdexcept>
#include <string>
#include <utility>

// A log's entries, numbered from the first one ever added. A run that writes its log as it goes lets
// the oldest go once they are written and no longer needed; the others keep their numbers.
namespace mesh {

template <typename Entry>
class LogEntries {
public:
    using const_iterator = typename std::deque<Entry>::const_iterator;
    using const_reverse_iterator = typename std::deque<Entry>::const_reverse_iterator;

    // Every entry ever added, also those let go.
    std::size_t size() const { return first_ + kept_.size(); }
    bool empty() const { return size() == 0; }
    // The number of the oldest entry still kept.
    std::size_t firstKept() const { return first_; }

    bool keeps(std::size_t number) const { return number >= first_ && number < size(); }
    // An entry by its number; one let go (or never added) is a fault of the caller, refused here
    // rather than read from memory that may be freed.
    const Entry& operator[](std::size_t number) const { return kept_[checked(number)]; }
    Entry& operator[](std::size_t number) { return kept_[checked(number)]; }
    const Entry& front() const { return kept_.front(); }
    const Entry& back() const { return kept_.back(); }
    // The kept entries, oldest first.
    const_iterator begin() const { return kept_.begin(); }
    const_iterator end() const { return kept_.end(); }
    const_reverse_iterator rbegin() const { return kept_.rbegin(); }
    const_reverse_iterator rend() const { return kept_.rend(); }

    void push_back(Entry entry) { kept_.push_back(std::move(entry)); }
    void letGoOfOldest() {
        kept_.pop_front();
        ++first_;
    }

private:
    std::deque<Entry> kept_;

    std::size_t checked(std::size_t number) const {
        if (!keeps(number))
            throw std::out_of_range("radio log entry " + std::to_string(number) + " is not kept (kept: " +
                                    std::to_string(first_) + " to " + std::to_string(size()) + ")");
        return number - first_;
    }
    std::size_t first_ = 0;
};

}  // namespace mesh
