/*
 * Makes the request by giving FX_HOST_CLOCK the default value 1.
 */
#include "runner/host/HostClockRequest.h"

#include "platform/Environment.h"

namespace runner {

void requestHostClock() {
    platform::setEnvironmentDefault("FX_HOST_CLOCK", "1");
}

}  // namespace runner
