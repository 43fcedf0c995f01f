// How many processors this process may keep busy: those its affinity lets it run on, bounded by
// the processor time its control group grants (a container or a service given 3 processors'
// worth on a machine of 15). Decoding threads and worker pools take their number from here; a
// pool sized after the whole machine only queues its threads on the few processors it has.
#pragma once

#include <string>

namespace platform {

// The processors this process may use: its affinity, bounded by its control groups' quota; at
// least 1. The affinity is asked on every call; the quota is read once per process.
int UsableProcessors();

// The processors the quota of this process's control groups grants, reading /proc/self/cgroup
// and the control group files below root ("/" for the machine's own): the smallest limit of the
// process's group and of the groups above it, cgroup v2 ("cpu.max") or v1 ("cpu.cfs_quota_us"
// and "cpu.cfs_period_us" of the cpu controller). 0 when no quota holds or none can be read.
int CgroupProcessorLimit(const std::string& root = "/");

// The processors a cgroup v2 "cpu.max" text grants ("300000 100000": 3; "max 100000": 0, no
// limit). A part of a processor counts as a whole one ("150000 100000": 2), as the time granted
// is used by as many threads; 0 for text that is not a quota.
int ProcessorsOfCpuMax(const std::string& text);

// The same for cgroup v1's quota and period texts (a quota of -1 is no limit).
int ProcessorsOfCfsQuota(const std::string& quota, const std::string& period);

}  // namespace platform
