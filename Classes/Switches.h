#pragma once
// The factory machines' start and stop switches: two image buttons at one spot over a fixed base
// picture (a row of the scene's own layout table). One of the two shows at a time: the raised start
// switch while the machine waits, the pressed-in stop switch while it runs.
#include <functional>

#include "engine/Engine.h"

namespace switches {
// The fixed base under both switches.
inline constexpr const char* kBase = "factory scene/boiling scene/boilor btn/1.png";
// The stop switch: the button pressed in and lit.
inline constexpr const char* kStop = "factory scene/boiling scene/boilor btn/2.png";
// The start switch: the button standing up.
inline constexpr const char* kStart = "factory scene/boiling scene/boilor btn/3.png";

using Handler = std::function<void(eng::Ref*)>;

// The start switch at `at` (canvas points), its picture for both states, calling `handler`; shown
// and enabled (`enabled` false: shown but inert until the scene enables it). Named "startSwitch".
eng::ImageButton* makeStart(eng::Vec2 at, Handler handler, bool enabled = true);
// The stop switch at `at`, hidden, calling `handler`. Named "stopSwitch".
eng::ImageButton* makeStop(eng::Vec2 at, Handler handler);

// Running look: the start switch hidden, the stop switch shown. Enabling stays the scene's choice.
void showStop(eng::ImageButton* start, eng::ImageButton* stop);
// Waiting look: the stop switch hidden, the start switch shown.
void showStart(eng::ImageButton* start, eng::ImageButton* stop);
}  // namespace switches
