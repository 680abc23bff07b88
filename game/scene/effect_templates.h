#pragma once
// The pooled effect templates of "Art/VFX/Prefabs": the burst where a common
// enemy leaves the field, the ice burst of the boss and the coin blast of a
// physics coin. Settings come from assets/tuning/effects.json.

namespace Halvorn {

inline constexpr const char* ENEMY_BURST_TEMPLATE = "EnemyBurst";
inline constexpr const char* ICE_BOSS_BURST_TEMPLATE = "IceBossBurst";
inline constexpr const char* COIN_BLAST_TEMPLATE = "CoinBlast";

void RegisterEffectTemplates();

}  // namespace Halvorn
