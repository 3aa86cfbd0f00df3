#include "runner/render/DemoSceneSource.h"

#include "runner/host/DemoScene.h"

namespace runner {

std::optional<std::vector<std::uint8_t>> DemoSceneSource::next() {
    return DemoScene::render(frame_++, width_, height_);
}

}  // namespace runner
