#pragma once
// AnalyticsCustomEvents: reports every stage start and finish to the
// analytics client, with the names and keys the service expects:
//   "level_start"   "level" (int, the stored stage number being started)
//   "level_finish"  "level" (int), "result" ("Victory"/"Defeat"), "time" (float seconds)
// Nothing is reported when the host installed no client. Subscribes before
// its first frame and lets go when destroyed (the assets outlive the scene).

#include <vector>

#include "game/stage/events/game_events.h"
#include "platform/core/component.h"
#include "platform/services/analytics_client.h"

namespace Halvorn {
class PlayerStageNumber;
}

namespace Halvorn::Analytics {

class AnalyticsCustomEvents : public platform::Behaviour {
 public:
  static constexpr const char* LEVEL_START = "level_start";
  static constexpr const char* LEVEL_FINISH = "level_finish";
  static constexpr const char* LEVEL_KEY = "level";
  static constexpr const char* RESULT_KEY = "result";
  static constexpr const char* TIME_KEY = "time";

  platform::Ref<PlayerStageNumber> _stageNumber;
  platform::Ref<Events::OnStageStart> _onStageStart;
  platform::Ref<Events::OnStageFinish> _onStageFinish;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void HandleStageStart(platform::Object* sender, const Orvelkit::EventSystem::EventArgs* args);
  void HandleStageFinish(platform::Object* sender, const Events::StageFinishData& data);

  bool subscribed = false;
  // Kept between reports: the parameters' texts reuse their buffers.
  std::vector<platform::AnalyticsParam> params;
};

}  // namespace Halvorn::Analytics
