/*
 * Wraps a frame source in the stage that gives its pictures alpha, chosen by the matte's kind.
 * Luma and chroma share one stage and differ only in the filter text it is given.
 */
#include "runner/render/MattedSource.h"

#include "runner/render/BackgroundMatte.h"
#include "runner/render/KeyMatte.h"
#include "runner/render/PersonMatteSource.h"

namespace runner {

std::unique_ptr<FrameSource> withMatte(std::unique_ptr<FrameSource> source, const Matte& matte,
                                       std::uint32_t width, std::uint32_t height) {
    switch (matte.kind) {
        case Matte::Kind::Luma:
        case Matte::Kind::Chroma:
            return std::make_unique<KeyMatte>(std::move(source), matte.keyFilter(), width, height);
        case Matte::Kind::Background:
            return std::make_unique<BackgroundMatte>(std::move(source), width, height);
        case Matte::Kind::Person:
            return std::make_unique<PersonMatteSource>(std::move(source), width, height);
        case Matte::Kind::None:
            break;
    }
    // With no matte the caller gets its own source back, so no extra stage runs.
    return source;
}

}  // namespace runner
