#pragma once
// How a stage ended. The value names are what analytics reports carry.

#include <cstdint>

enum class StageResult : int32_t { None = -1, Victory = 0, Defeat = 1 };

// "None", "Victory" or "Defeat".
const char* ToString(StageResult result);
