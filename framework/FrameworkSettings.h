// Switches an effect may change in its constructor before it calls SetupFramework.
#pragma once

namespace framework {

struct FrameworkSettings {
    bool brandOverlay = false;
    bool prePass = false;
    float preScale = 0.5f;
    int prePixelBudget = 1036800;
    int fixedPreWidth = 0;  // 0 x 0: the pre target follows the render size
    int fixedPreHeight = 0;
    bool statePass = false;
    float stateScale = 1.0f;
    int stateIterations = 1;
    int captureFrames = 0;  // 0-4; 0 switches the capture history off
    float captureScale = 0.5f;
    float captureInterval = 0.1f;  // seconds; a `Delay` parameter replaces it
};

}  // namespace framework
