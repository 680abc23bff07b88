#pragma once
// Tiny scenes that each show one engine feature; the headless host runs them
// (and, once drawing exists, renders them to PNG).

#include "platform/core/scene.h"

namespace halvorn_samples {

// "Routines": a few movers glide left and right on timed routines while a
// clock counts game time; shows scene building, lifecycle and routines.
void RegisterCoreSample(platform::SceneManager& scenes, int buildIndex);

// Seconds of game time the sample's clock has counted.
float CoreSampleClock();

}  // namespace halvorn_samples
