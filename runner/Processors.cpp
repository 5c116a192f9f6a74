#include "runner/Processors.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

namespace runner {

namespace {

unsigned allowedByAffinity() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return static_cast<unsigned>(CPU_COUNT(&set));
    return static_cast<unsigned>(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
}

// The whole processors a quota of quota microseconds per period grants (at least one), or 0 when unlimited.
unsigned byQuota(double quota, double period) {
    if (quota <= 0 || period <= 0) return 0;
    return static_cast<unsigned>(std::max(1.0, std::ceil(quota / period)));
}

// cgroup v2: "max 100000" or "200000 100000" in cpu.max of this process's group and each above it;
// cgroup v1: cpu.cfs_quota_us (-1: unlimited) over cpu.cfs_period_us. 0 when no quota is set.
unsigned allowedByQuota() {
    unsigned allowed = 0;
    const auto least = [&](unsigned granted) {
        if (granted != 0) allowed = allowed == 0 ? granted : std::min(allowed, granted);
    };
    std::ifstream groups("/proc/self/cgroup");
    for (std::string line; std::getline(groups, line);) {
        if (!line.starts_with("0::")) continue;
        for (std::string group = line.substr(3);; group.erase(group.rfind('/'))) {
            std::ifstream max("/sys/fs/cgroup" + group + "/cpu.max");
            std::string quota;
            double period = 0;
            if (max >> quota >> period && quota != "max") least(byQuota(std::atof(quota.c_str()), period));
            if (group.empty() || group == "/") break;
        }
    }
    std::ifstream quota("/sys/fs/cgroup/cpu/cpu.cfs_quota_us"), period("/sys/fs/cgroup/cpu/cpu.cfs_period_us");
    double q = 0, p = 0;
    if (quota >> q && period >> p) least(byQuota(q, p));
    return allowed;
}

}  // namespace

unsigned usableProcessors() {
    const unsigned affinity = allowedByAffinity();
    const unsigned quota = allowedByQuota();
    return quota == 0 ? affinity : std::min(affinity, quota);
}

}  // namespace runner
