/*
 * Turns a stage result into its fixed name.
 */
#include "game/stage/events/stage_result.h"

const char* ToString(StageResult result) {
  switch (result) {
    case StageResult::Victory: return "Victory";
    case StageResult::Defeat: return "Defeat";
    case StageResult::None: return "None";
  }
  // Reached only by a value outside the enumerators, which reads as "None".
  return "None";
}
