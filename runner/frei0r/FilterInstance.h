// One frei0r filter instance: the effect at a fixed frame size in a GL context of its own, made
// current on whichever thread calls update and handed back afterwards, so that a host may move the
// instance between its worker threads and run several instances at once.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runner/frei0r/EffectLibrary.h"
#include "runner/frei0r/FrameOrder.h"
#include "runner/host/EffectSession.h"
#include "runner/host/EglContext.h"
#include "runner/matte/PersonMatte.h"

namespace frei0r {

class FilterInstance {
public:
    // Null, with the reason in `error`, when the size is empty or there is no GL context or
    // effect instance to be had.
    static std::unique_ptr<FilterInstance> create(EffectLibrary& library, unsigned width,
                                                  unsigned height, std::string& error);
    ~FilterInstance();
    FilterInstance(const FilterInstance&) = delete;
    FilterInstance& operator=(const FilterInstance&) = delete;

    // The filter's own parameter after the effect's: the person matte (runner/matte/PersonMatte.h)
    // on the input before the effect, off below 0.5.
    static constexpr const char* kPersonMatteName = "Person matte";
    static constexpr const char* kPersonMatteExplanation =
        "Give the input the alpha of the people in it, found by a segmentation model, so that "
        "trails show around them on an opaque clip";

    // Values from 0 to 1, see ParameterMapping.h; an index out of range is ignored.
    void setParameter(int index, double value);
    std::optional<double> parameter(int index) const;
    // One frame of width x height straight-alpha RGBA8 pixels, top row first, at the host's time
    // in seconds. When the effect cannot draw, the output is the input. The first frame in the
    // process that arrives out of order is reported on standard error.
    void update(double seconds, const std::uint32_t* input, std::uint32_t* output);

private:
    FilterInstance(EffectLibrary& library, unsigned width, unsigned height);
    bool start(std::string& error);
    bool render(double seconds, const std::uint32_t* input, std::uint32_t* output);

    EffectLibrary& library_;
    unsigned width_;
    unsigned height_;
    runner::EglContext context_;
    runner::EffectSession session_;
    std::vector<double> values_;
    // The values the effect has not been sent yet.
    std::vector<bool> changed_;
    bool personMatteOn_ = false;
    // Made when the person matte is first used: the model costs memory and time to load.
    std::unique_ptr<runner::PersonMatte> personMatte_;
    FrameOrder order_;
};

}  // namespace frei0r
