// Keeps each picture as it is before a matte changes it, as the frame's scene, so that the effect's
// output can be laid over the clip's own scene.
#pragma once

#include "runner/render/FrameStage.h"

namespace runner {

class ScenePicture : public FrameStage {
public:
    using FrameStage::FrameStage;

protected:
    bool change(SourceFrame& frame) override;
};

}  // namespace runner
