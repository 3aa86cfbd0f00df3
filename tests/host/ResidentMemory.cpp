#include "ResidentMemory.h"

#include <unistd.h>

#include <fstream>

namespace hosttest {

long residentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long totalPages = 0;
    long residentPages = 0;
    if (!(statm >> totalPages >> residentPages)) return 0;
    return residentPages * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace hosttest
