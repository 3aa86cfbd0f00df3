/*
 * Runs the effect on frames in the host's memory. create checks the size and starts the GL context
 * and the effect session; setParameter then records values without touching GL. update checks the
 * frame order and calls render, which prepares the picture on the CPU, switches to the instance's
 * context, sends the changed values, draws and converts the result back. Each function that uses
 * GL holds a CurrentContext, so the host's own context returns however the function ends.
 */
#include "runner/frei0r/FilterInstance.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "runner/frei0r/CurrentContext.h"
#include "runner/frei0r/ParameterMapping.h"
#include "runner/host/PictureRows.h"

namespace frei0r {

namespace {

// frei0r has no tempo: the beat the effect's flashes follow is a steady 120 bpm on the host's time.
constexpr float kBeatsPerMinute = 120.0f;

// Once per process: a host rendering in parallel breaks the order on every few frames.
void reportOutOfOrder(const std::string& what) {
    static std::atomic<bool> reported{false};
    // exchange sets the flag and returns its old value in one step, so of several threads arriving
    // together just one prints.
    if (reported.exchange(true)) return;
    std::fprintf(stderr,
                 "pulsetrail: frames arrive out of order: %s. The trails need every frame in "
                 "order, so they differ from a render of one frame after another; export without "
                 "parallel processing (MLT: real_time=-1)\n",
                 what.c_str());
}

}  // namespace

FilterInstance::FilterInstance(EffectLibrary& library, unsigned width, unsigned height)
    : library_(library),
      width_(width),
      height_(height),
      session_(library.driver(), library.description().acceptsTime) {
    for (const runner::ParameterDescription& parameter : library.description().parameters)
        values_.push_back(frei0rValue(parameter, parameter.defaultValue));
    // The defaults start unmarked, so a value is not sent to the effect until the host sets it.
    changed_.assign(values_.size(), false);
}

std::unique_ptr<FilterInstance> FilterInstance::create(EffectLibrary& library, unsigned width,
                                                       unsigned height, std::string& error) {
    if (width == 0 || height == 0) {
        error = "cannot filter frames of " + std::to_string(width) + "x" + std::to_string(height);
        return nullptr;
    }
    std::unique_ptr<FilterInstance> instance(new FilterInstance(library, width, height));
    if (!instance->start(error)) return nullptr;
    return instance;
}

bool FilterInstance::start(std::string& error) {
    // Declared before any other EGL call, so that it records the host's state and not the
    // filter's.
    const CurrentContext keep;
    // Terminating the display would end the host's own contexts on it.
    runner::EglContext::keepDisplayOpen();
    if (!context_.create()) {
        error = "no OpenGL context: " + context_.error();
        return false;
    }
    if (!session_.start({0, 0, width_, height_})) {
        error = session_.error();
        return false;
    }
    return true;
}

FilterInstance::~FilterInstance() {
    const CurrentContext keep;
    // Stopping the session needs its own context current; without it the stop is skipped.
    if (context_.makeCurrent()) session_.stop();
}

void FilterInstance::setParameter(int index, double value) {
    // The person matte's index is one past the effect's last: with 12 effect parameters it is 12.
    // A negative index becomes a huge unsigned number, does not match here and is refused below.
    if (static_cast<std::size_t>(index) == values_.size()) {
        personMatteOn_ = value >= 0.5;
        return;
    }
    if (index < 0 || static_cast<std::size_t>(index) >= values_.size()) return;
    values_[static_cast<std::size_t>(index)] = value;
    // Marks the value for the next render, which has the context current; a value set twice
    // between frames is sent once, as last set.
    changed_[static_cast<std::size_t>(index)] = true;
}

std::optional<double> FilterInstance::parameter(int index) const {
    if (static_cast<std::size_t>(index) == values_.size()) return personMatteOn_ ? 1.0 : 0.0;
    if (index < 0 || static_cast<std::size_t>(index) >= values_.size()) return std::nullopt;
    return values_[static_cast<std::size_t>(index)];
}

void FilterInstance::update(double seconds, const std::uint32_t* input, std::uint32_t* output) {
    if (input == nullptr || output == nullptr) return;
    // Checked before drawing, so a frame the effect then fails to draw still counts in the order.
    if (const std::string broken = order_.follow(seconds); !broken.empty())
        reportOutOfOrder(broken);
    // render writes the output as its last step, so a failure leaves it untouched for this copy.
    // memmove allows the host to pass one buffer as both input and output.
    if (!render(seconds, input, output))
        std::memmove(output, input, std::size_t{width_} * height_ * sizeof(std::uint32_t));
}

bool FilterInstance::render(double seconds, const std::uint32_t* input, std::uint32_t* output) {
    const std::size_t bytes = std::size_t{width_} * height_ * sizeof(std::uint32_t);
    std::vector<std::uint8_t> picture(bytes);
    std::memcpy(picture.data(), input, bytes);
    // GL takes the bottom row first and the effect takes premultiplied colour: a channel of 200 at
    // alpha 128 becomes about 100.
    runner::flipRows(picture, width_, height_);
    runner::premultiplyAlpha(picture);
    // Runs before the context switch because it works on the CPU, and gets the picture already
    // flipped and premultiplied.
    if (personMatteOn_) {
        if (!personMatte_) personMatte_ = std::make_unique<runner::PersonMatte>();
        personMatte_->apply(picture.data(), static_cast<int>(width_), static_cast<int>(height_));
    }

    const CurrentContext keep;
    if (!context_.makeCurrent()) return false;
    const auto& parameters = library_.description().parameters;
    // A position in values_ is also the plugin's parameter index. effectValue turns the stored
    // 0..1 value into the effect's own range.
    for (std::size_t index = 0; index < values_.size(); ++index) {
        if (!changed_[index]) continue;
        library_.driver().setParameter(session_.instance(), static_cast<FFUInt32>(index),
                                       effectValue(parameters[index], values_[index]));
        changed_[index] = false;
    }
    // An infinite or NaN time is drawn as second 0, so it does not reach the effect's clock.
    const auto time =
        runner::FrameTime::atSeconds(std::isfinite(seconds) ? seconds : 0.0, kBeatsPerMinute);
    if (session_.renderFrame(picture, width_, height_, time) != ffgl::kSuccess) return false;
    // Undoes the preparation: back to straight alpha, then top row first, as the host expects.
    std::vector<std::uint8_t> result = runner::straightAlpha(session_.readOutput());
    runner::flipRows(result, width_, height_);
    // A readback of another size would make the copy below read past its end or leave part of the
    // output unwritten.
    if (result.size() != bytes) return false;
    std::memcpy(output, result.data(), bytes);
    return true;
}

}  // namespace frei0r
