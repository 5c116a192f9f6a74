#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// Work split over processes: items [0, count) in `jobs` contiguous shares, each share done in a
// forked child that sees the parent's memory as it was and hands its bytes back through a pipe.
namespace explore {

// The bytes of each share, in order. A child that fails to hand its share back throws
// std::runtime_error; with one job (or one item) the work runs in this process.
std::vector<std::string> inWorkers(size_t jobs, size_t count,
                                   const std::function<std::string(size_t begin, size_t end)>& work);

}  // namespace explore
