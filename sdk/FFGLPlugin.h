// One plugin instance as the host drives it: GL life cycle, per-frame processing and the values
// the host sends (time, beat, host information, viewport).
#pragma once

#include <array>
#include <string>

#include "sdk/FFGLPluginManager.h"
#include "sdk/HostFrame.h"

using FFResult = FFUInt32;

class CFFGLPlugin : public CFFGLPluginManager {
public:
    ~CFFGLPlugin() override = default;

    // Builds GL resources in the host's current context; on failure everything is released.
    virtual FFResult InitGL(const FFGLViewportStruct* viewport) = 0;
    virtual FFResult DeInitGL() = 0;
    // Draws one frame into `host`, the framebuffer and viewport the host bound for it.
    virtual FFResult ProcessOpenGL(ProcessOpenGLStruct* process, const ffglex::HostFrame& host) = 0;

    virtual FFResult SetFloatParameter(FFUInt32 index, float value);
    virtual float GetFloatParameter(FFUInt32 index) const;
    // The value printed with "%f", at most 16 bytes with its terminator; null for a bad index.
    virtual const char* GetParameterDisplay(FFUInt32 index);
    virtual FFResult SetOptionElementValue(FFUInt32 index, FFUInt32 element, float value);

    virtual FFResult SetTime(double seconds);
    virtual FFResult SetBeatInfo(float bpm, float barPhase);
    virtual FFResult SetHostInfo(const char* name, const char* version);
    virtual FFResult SetSampleRate(FFUInt32 hertz);
    virtual FFResult GetInputStatus(FFUInt32 index) const;
    virtual FFResult Connect();
    virtual FFResult Disconnect();
    virtual FFResult Resize(const FFGLViewportStruct* viewport);
    virtual FFResult EnablePluginCapability(FFUInt32 capability);

    bool IsConnected() const { return connected_; }
    const FFGLViewportStruct& GetViewport() const { return viewport_; }

protected:
    void StoreViewport(const FFGLViewportStruct& viewport) { viewport_ = viewport; }

    double hostTime_ = 0.0;
    float bpm_ = 120.0f;
    float barPhase_ = 0.0f;
    bool connected_ = false;

private:
    FFGLViewportStruct viewport_{0, 0, 0, 0};
    std::string hostName_;
    std::string hostVersion_;
    FFUInt32 sampleRate_ = 0;
    bool topLeftOrientationEnabled_ = false;
    std::array<char, 16> displayText_{};
};
