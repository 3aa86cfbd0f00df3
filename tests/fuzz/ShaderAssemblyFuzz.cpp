// libFuzzer target: any body text through the built-in rewrite and the three program-text
// assemblies. Besides running clean under the address and undefined-behaviour sanitisers, the
// rewrite must be idempotent: a rewritten call is never rewritten again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "framework/ShaderAssembly.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const std::string once = framework::rewriteBuiltins(body);
    if (framework::rewriteBuiltins(once) != once) std::abort();
    const unsigned switches = size > 0 ? data[0] : 0u;
    framework::assembleMainText(body, {.inertia = (switches & 1u) != 0,
                                       .relief = (switches & 2u) != 0,
                                       .reveal = (switches & 4u) != 0,
                                       .brand = (switches & 8u) != 0});
    framework::assemblePreText(body);
    framework::assembleStateText(body);
    return 0;
}
