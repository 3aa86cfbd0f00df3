// The ten debris materials: how each piece moves (simulation values) and how it looks (render
// values).
#pragma once

#include "framework/Material.h"

namespace debris {

using framework::Material;

struct MaterialPreset {
    float g;         // gravity, uv/s^2; 0 <= g < 0.5 makes pieces nearly weightless, < 0 rise
    float tau;       // drag time constant of a middle-sized piece, seconds
    float inherit;   // share of the body velocity a piece takes
    float pop;       // outward kick along the outline normal
    float spin;      // spin and tumble rate
    float flutA;     // flutter amplitude
    float flutW;     // flutter angular frequency
    float stretch;   // stretch along the motion per unit of speed
    float expand;    // growth over the life
    float twinkle;   // share of twinkle or flicker in the brightness
    float additive;  // share of a gas piece that glows additively
    float life;      // lifetime, seconds
    float sizeMin;
    float sizeMax;
    float spawn;          // spawn rate factor
    float drip;           // above 0: pieces also drip from slow undersides
    float quant;          // above 0.5: pieces snap to a grid of their own size
    float turb;           // turbulence
    int shape;            // 0..8, the render program's piece shape
    float sizeBy;         // how a violent move changes the size: > 0 bigger, < 0 smaller
    float rest;           // restitution
    float fric;           // friction
    float collideFactor;  // multiplies the Collide parameter; 0 passes through everything
};

const MaterialPreset& materialPreset(Material material);

}  // namespace debris
