/*
 * Turns stage events into analytics reports. Start attaches one handler to each assigned event
 * asset, and OnDestroy detaches them. Both handlers look up the client anew per event and fill the
 * same `params` vector, so each must set its size before writing.
 */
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
  // Destroyed before Start ran: no handler was attached, so there is none to take off.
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
  // Cuts off the result and time entries that a finish report left in the shared vector; they
  // would otherwise go out with the start.
  params.resize(1);
  params[0].key = LEVEL_KEY;
  params[0].value = _stageNumber->Current();
  client->ReportEvent(LEVEL_START, params);
}

void AnalyticsCustomEvents::HandleStageFinish(platform::Object*, const Events::StageFinishData& data) {
  platform::AnalyticsClient* client = platform::AnalyticsClient::Instance();
  if (!client) return;
  // The number comes with the event data, so a finish is reported even when _stageNumber is not
  // assigned.
  params.resize(3);
  params[0].key = LEVEL_KEY;
  params[0].value = data.Number();
  params[1].key = RESULT_KEY;
  // Assigned into the text already there, so a report reuses its buffers.
  if (auto* text = std::get_if<std::string>(&params[1].value)) {
    text->assign(ToString(data.Result()));
  } else {
    // The entry holds no text yet, so the value is replaced whole.
    params[1].value = std::string(ToString(data.Result()));
  }
  params[2].key = TIME_KEY;
  params[2].value = data.Time();
  client->ReportEvent(LEVEL_FINISH, params);
}

}  // namespace Halvorn::Analytics
