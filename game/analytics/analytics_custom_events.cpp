#include "game/analytics/analytics_custom_events.h"

#include "game/progress/player_stage_number.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace Halvorn::Analytics {

void AnalyticsCustomEvents::Start() {
  if (_onStageStart) _onStageStart->Subscribe<&AnalyticsCustomEvents::HandleStageStart>(this);
  if (_onStageFinish) _onStageFinish->Subscribe<&AnalyticsCustomEvents::HandleStageFinish>(this);
  subscribed = true;
}

void AnalyticsCustomEvents::OnDestroy() {
  if (!subscribed) return;
  if (_onStageStart) _onStageStart->Unsubscribe<&AnalyticsCustomEvents::HandleStageStart>(this);
  if (_onStageFinish) _onStageFinish->Unsubscribe<&AnalyticsCustomEvents::HandleStageFinish>(this);
}

void AnalyticsCustomEvents::HandleStageStart(platform::Object*, const Orvelkit::EventSystem::EventArgs*) {
  platform::AnalyticsClient* client = platform::AnalyticsClient::Instance();
  if (!client) return;
  if (!_stageNumber) {
    // A raise must reach its later handlers: report the fault, skip the event.
    platform::Log::Error("AnalyticsCustomEvents on '" + gameObject()->Name() +
                         "': _stageNumber is not assigned; \"level_start\" not reported.");
    return;
  }
  client->ReportEvent(LEVEL_START, {{LEVEL_KEY, _stageNumber->Current()}});
}

void AnalyticsCustomEvents::HandleStageFinish(platform::Object*, const Events::StageFinishData& data) {
  platform::AnalyticsClient* client = platform::AnalyticsClient::Instance();
  if (!client) return;
  client->ReportEvent(LEVEL_FINISH, {{LEVEL_KEY, data.Number()},
                                     {RESULT_KEY, std::string(ToString(data.Result()))},
                                     {TIME_KEY, data.Time()}});
}

}  // namespace Halvorn::Analytics
