// The effect registered with the dispatcher of the GL test binary: the real effect, with switches
// to fail its initialisation or to hand over a broken body, and counters of its life-cycle calls.
// Only one plugin registration may exist per binary, so every in-process test shares this one.
#pragma once

#include "effect/Pulsetrail.h"

namespace gltest {

struct ProbeBehaviour {
    bool failInit = false;
    bool brokenBody = false;
    int cleans = 0;
    int inits = 0;
};

// Read by every probe constructed afterwards; tests reset it in their set-up.
extern ProbeBehaviour probeBehaviour;

class ProbeEffect : public Pulsetrail {
public:
    ProbeEffect();
    FFResult Init() override;
    void Clean() override;
};

}  // namespace gltest
