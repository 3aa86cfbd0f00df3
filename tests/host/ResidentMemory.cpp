#include "ResidentMemory.h"

#include <malloc.h>
#include <unistd.h>

#include <fstream>

namespace hosttest {

long anonymousResidentKilobytes() {
    // Freed heap blocks go back to the system first, so that the figure follows what is still
    // allocated rather than when the C library last trimmed its heap.
    malloc_trim(0);
    std::ifstream statm("/proc/self/statm");
    long totalPages = 0;
    long residentPages = 0;
    long fileBackedPages = 0;
    if (!(statm >> totalPages >> residentPages >> fileBackedPages)) return 0;
    return (residentPages - fileBackedPages) * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace hosttest
