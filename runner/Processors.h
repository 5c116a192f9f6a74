#pragma once

// How many processors this process may use, as nproc counts them: the ones its affinity mask
// allows (taskset, a CI runner's cpuset), fewer when a cgroup's CPU quota (a container's --cpus)
// grants less time than that. At least 1.
namespace runner {

unsigned usableProcessors();

}  // namespace runner
