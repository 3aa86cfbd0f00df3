/*
 * Each call renders the demo scene at the next frame number, from 0.
 */
#include "runner/render/DemoSceneSource.h"

#include "runner/host/DemoScene.h"

namespace runner {

std::optional<SourceFrame> DemoSceneSource::next() {
    return SourceFrame{DemoScene::render(frame_++, width_, height_), std::nullopt, {}};
}

}  // namespace runner
