// A luma or colour key (libavfilter's lumakey or colorkey) on the pictures of another source, at
// their output size: the key's alpha is multiplied into each picture's own, so clear bars of a fit
// stay clear whatever their colour.
#pragma once

#include <string>

#include "runner/render/FilterChain.h"
#include "runner/render/FrameStage.h"

namespace runner {

class KeyMatte : public FrameStage {
public:
    // Keys the width x height pictures of `source` with the filter text `key`.
    KeyMatte(std::unique_ptr<FrameSource> source, std::string key, std::uint32_t width,
             std::uint32_t height);
    ~KeyMatte() override;
    KeyMatte(const KeyMatte&) = delete;
    KeyMatte& operator=(const KeyMatte&) = delete;

protected:
    bool change(SourceFrame& frame) override;

private:
    std::string key_;
    std::uint32_t width_;
    std::uint32_t height_;
    FilterChain chain_;
    AVFrame* input_ = nullptr;
    AVFrame* keyed_ = nullptr;
    std::int64_t pictures_ = 0;
};

}  // namespace runner
