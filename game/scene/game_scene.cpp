/*
 * Builds the two scenes and wires the game together. RegisterTemplates fills the resource folders,
 * RegisterScenes stores a builder for each scene, and BuildGameScene creates the objects of the
 * game scene. Within it the order follows the pointers: pools come first, then the spawner that
 * draws on them, the stage manager that holds the spawner, and the session, pause and tower
 * objects that take the stage manager. The parts share event assets from GameAssets, so one can
 * react to another without holding a pointer to it.
 */
#include "game/scene/game_scene.h"

#include "game/analytics/analytics_custom_events.h"
#include "game/coins/coins_pool.h"
#include "game/coins/fountain_spawner.h"
#include "game/effects/handlers/global_event_sounds.h"
#include "game/effects/handlers/sound_initializer.h"
#include "game/effects/handlers/vfx_controller.h"
#include "game/effects/handlers/vibration_handler.h"
#include "game/effects/vfx_pool.h"
#include "game/enemies/enemies_pool.h"
#include "game/enemies/enemy_spawner.h"
#include "game/hud/camera_shaker.h"
#include "game/player/movement_component.h"
#include "game/player/projectile_pools.h"
#include "game/player/shoot_component.h"
#include "game/progress/characteristic.h"
#include "game/progress/currency.h"
#include "game/progress/global_unlocker.h"
#include "game/progress/logic_unlocker.h"
#include "game/progress/player_score.h"
#include "game/progress/player_stage_number.h"
#include "game/progress/settings.h"
#include "game/progress/settings_initializer.h"
#include "game/progress/tower_entity.h"
#include "game/scene/camera_templates.h"
#include "game/scene/coin_templates.h"
#include "game/scene/effect_templates.h"
#include "game/scene/enemy_templates.h"
#include "game/scene/game_assets.h"
#include "game/scene/player_templates.h"
#include "game/scene/pool_warmer.h"
#include "game/scene/tower_templates.h"
#include "game/scene/tuning.h"
#include "game/stage/battle_pause_manager.h"
#include "game/stage/game_manager.h"
#include "game/stage/game_starter.h"
#include "game/stage/session_manager.h"
#include "game/stage/stage_manager.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/physics/collider_2d.h"
#include "platform/render/sprite_renderer.h"

namespace Halvorn {
namespace {
using platform::GameObject;
using platform::Vector2;
using platform::Vector3;

constexpr std::string_view kScene = "scene.json";

// Creates an object that carries one component and returns the component, not the object, so the
// caller can fill its fields at once.
template <class T>
T* Single(const char* name, platform::Transform* parent = nullptr) {
  return GameObject::Create(name, parent)->AddComponent<T>();
}

// A trigger or solid box seen by the physics world only.
GameObject* Box(const char* name, const char* tag, Vector2 center, Vector2 size, bool trigger, int layer = 0) {
  GameObject* go = GameObject::Create(name);
  go->SetTag(tag);
  go->SetLayer(layer);
  go->transform()->SetPosition({center.x, center.y, 0.0f});
  auto* box = go->AddComponent<platform::BoxCollider2D>();
  box->SetSize(size);
  box->SetIsTrigger(trigger);
  return go;
}

void BuildPlayfield() {
  GameObject* background = GameObject::Create("Background");
  auto* art = background->AddComponent<platform::SpriteRenderer>();
  art->SetSprite("background");
  art->SetSize({2.4f, 5.0f});
  art->SetSortingOrder(-100);

  const float groundTop = Tuning::Number(kScene, "/ground/top", -0.75f);
  const float groundDepth = Tuning::Number(kScene, "/ground/depth", 0.5f);
  const float groundWidth = Tuning::Number(kScene, "/ground/width", 4.0f);
  // The top edge has to lie on the ground line, so the centre is half the depth below it: with top
  // -0.75 and depth 0.5 the centre is at y = -1.0 and the box reaches from -1.25 to -0.75.
  Box("Ground", AbstractEnemy::GROUND_TAG, {0.0f, groundTop - groundDepth / 2}, {groundWidth, groundDepth}, true);
  // The earth under the ground line, down past the bottom of the view.
  GameObject* earth = GameObject::Create("Earth");
  earth->transform()->SetPosition({0.0f, groundTop, 0.0f});  // the sprite hangs from its top edge
  auto* earthArt = earth->AddComponent<platform::SpriteRenderer>();
  earthArt->SetSprite("ground");
  earthArt->SetSize({groundWidth, 2.0f});
  earthArt->SetSortingOrder(-50);

  // The ground line is the fallback, so the coin floor lies level with it unless scene.json gives
  // the floor its own height.
  const float floorTop = Tuning::Number(kScene, "/coinFloor/top", groundTop);
  const float floorDepth = Tuning::Number(kScene, "/coinFloor/depth", 0.5f);
  // Solid, where the Ground box is a trigger, because a trigger reports contact without stopping a
  // body. Its own layer lets its collisions be set apart from the ground's.
  Box("Coin Floor", "GroundCoins", {0.0f, floorTop - floorDepth / 2}, {Tuning::Number(kScene, "/coinFloor/width", 4.0f), floorDepth},
      false, GROUND_COINS_LAYER);

  const float inner = Tuning::Number(kScene, "/walls/inner", 1.0f);
  const float thickness = Tuning::Number(kScene, "/walls/thickness", 0.2f);
  const float bottom = Tuning::Number(kScene, "/walls/bottom", -1.5f);
  const float top = Tuning::Number(kScene, "/walls/top", 3.0f);
  for (float side : {-1.0f, 1.0f}) {
    // Thickness grows outwards, so the inner faces stay put. With inner 1 and thickness 0.2 the
    // centres are at x = -1.1 and 1.1, which leaves the faces at -1 and 1; bottom -1.5 and top 3
    // give a centre at y = 0.75 and a height of 4.5.
    Box(side < 0 ? "Left Wall" : "Right Wall", AbstractEnemy::WALL_TAG,
        {side * (inner + thickness / 2), (bottom + top) / 2}, {thickness, top - bottom}, true);
  }
}

// An object shown from a stage on; its unlocker fires once, the first time.
GameObject* StageGate(const char* name, int stage, std::vector<std::function<void()>> onUnlock,
                      GlobalUnlocker* unlocker) {
  GameObject* go = GameObject::Create(name);
  // Switched off before the unlocker is added, so the component doesn't start out on an active
  // object and its callbacks wait for the stage.
  go->SetActive(false);
  go->AddComponent<LogicUnlocker>()->_onUnlock = std::move(onUnlock);
  GlobalUnlocker::UnlockableByStageObject rule;
  rule._object = go;
  rule._stageNumber = stage;
  unlocker->_unlocksByStage.push_back(rule);
  return go;
}
}  // namespace

void RegisterTemplates(const GameAssets& assets) {
  RegisterPlayerTemplates(assets);
  RegisterEnemyTemplates(assets);
  RegisterCoinTemplates(assets);
  RegisterEffectTemplates();
}

void RegisterScenes(platform::SceneManager& scenes, const GameAssets& assets) {
  scenes.Register(START_SCENE_INDEX, "Start", [](platform::Scene&) {
    Single<GameStarter>("Game Starter")->_nextSceneIndex = GAME_SCENE_INDEX;
  });
  // The lambda copies this pointer, not the struct, so a build reads what the struct holds at that
  // time.
  const GameAssets* a = &assets;
  scenes.Register(GAME_SCENE_INDEX, "Game", [a](platform::Scene&) { BuildGameScene(*a); });
}

// Hands pointers on as it goes, so a component has to exist before the line that uses it. The
// camera is built before the stage manager, which takes its shaker, and the character before the
// pause manager, which takes its movement and shooting components.
void BuildGameScene(const GameAssets& a) {
  GameObject* camera = BuildMainCamera(a);
  BuildControls();
  Single<GameManager>("Game Manager");
  Single<SettingsInitializer>("Settings")->_settings = a.settings;
  BuildPlayfield();

  // Pools: each on its own object, the parent of the copies it makes.
  auto* playerProjectiles = Single<PlayerProjectilesPool>("Player Projectiles Pool");
  auto* towerProjectiles = Single<TowerProjectilesPool>("Tower Projectiles Pool");
  auto* enemiesPool = Single<CommonEnemiesPool>("Enemies Pool");
  auto* bossesPool = Single<BossesPool>("Bosses Pool");
  auto* coinsPool = Single<CoinsPool>("Coins Pool");
  auto* physicCoinsPool = Single<PhysicCoinsPool>("Physic Coins Pool");
  auto* vfxPool = Single<VFXPool>("VFX Pool");

  // The coins pool is shared: the fountain and the enemy spawner draw on the same one, so its
  // warmed count has to cover both.
  Single<FountainSpawner>("Fountain")->_coinsPool = coinsPool;

  auto* spawner = Single<EnemySpawner>("Enemy Spawner");
  spawner->_enemiesPool = enemiesPool;
  spawner->_bossesPool = bossesPool;
  spawner->_physicCoinsPool = physicCoinsPool;
  spawner->_coinsPool = coinsPool;
  spawner->_onEnemyCreate = a.enemyCreate;
  spawner->_onEnemyDestroy = a.enemyDestroy;
  spawner->_onBossCreate = a.bossCreate;
  spawner->_onBossDestroy = a.bossDestroy;
  // Read from enemies.json, not scene.json, so these must be kept in step with the walls by hand.
  // The fallback offset of 1.4 lies beyond the walls' default outer faces at 1 + 0.2 = 1.2, and
  // the heights 0.2 to 0.9 lie within the walls' span of -1.5 to 3.
  spawner->_xOffset = Tuning::Number("enemies.json", "/spawner/xOffset", 1.4f);
  spawner->_yMin = Tuning::Number("enemies.json", "/spawner/yMin", 0.2f);
  spawner->_yMax = Tuning::Number("enemies.json", "/spawner/yMax", 0.9f);

  auto* stage = Single<StageManager>("Stage Manager");
  stage->_money = a.money;
  stage->_enemySpawner = spawner;
  stage->_onEnemyGetDamage = a.enemyGetDamage;
  stage->_onEnemyCreate = a.enemyCreate;
  stage->_onEnemyDestoy = a.enemyDestroy;
  stage->_onLastEnemySpawned = a.lastEnemySpawned;
  stage->_onBossGetDamage = a.bossGetDamage;
  stage->_onBossDestroy = a.bossDestroy;
  stage->_onBossCreate = a.bossCreate;
  stage->_onProgressChange = a.progressChange;
  stage->_onStageFinished = a.stageFinish;
  stage->_onStageStarted = a.stageStart;
  stage->_onPlayerHealthChange = a.playerHealthChange;
  stage->_onPlayerGetDamage = a.playerGetDamage;
  stage->_stageNumber = a.stageNumber;
  stage->_playerScore = a.score;
  stage->_playerDamage = a.damage;
  stage->_playerShootingSpeed = a.shootingSpeed;
  stage->_leftTower = a.leftTower;
  stage->_rightTower = a.rightTower;
  stage->_cameraShaker = camera->GetComponent<CameraShaker>();

  GameObject* session = GameObject::Create("Session");
  auto* sessions = session->AddComponent<SessionManager>();
  sessions->_onSessionFinish = a.sessionFinish;
  sessions->_onSessionStart = a.sessionStart;
  sessions->_stageManager = stage;
  auto* starter = session->AddComponent<SessionStarter>();
  starter->_onSessionFinish = a.sessionFinish;
  starter->_onSessionStart = a.sessionStart;
  starter->_sessionManager = sessions;

  GameObject* character = BuildCharacter(a, nullptr, playerProjectiles);
  auto* pause = Single<BattlePauseManager>("Battle Pause");
  pause->_onStageFinish = a.stageFinish;
  pause->_onStageStart = a.stageStart;
  pause->_stageManager = stage;
  pause->_movementComponent = character->GetComponent<MovementComponent>();
  pause->_shootComponent = character->GetComponent<ShootComponent>();

  // The towers take their projectiles from one shared pool. The flag differs between the two calls
  // and has to agree with the tower asset passed beside it.
  GameObject* leftTower = BuildTower(a, a.leftTower, true, nullptr, towerProjectiles, stage);
  GameObject* rightTower = BuildTower(a, a.rightTower, false, nullptr, towerProjectiles, stage);

  GameObject* effects = GameObject::Create("Effects");
  auto* vfx = effects->AddComponent<VFXController>();
  vfx->_pool = vfxPool;
  vfx->_onEnemyDestroy = a.enemyDestroy;
  vfx->_onBossDestroy = a.bossDestroy;
  vfx->_onCoinBlast = a.coinBlast;
  // The effect templates must be registered by now, since each loaded object is dereferenced at
  // once. The same three names are warmed below, so an effect added here needs a place in that
  // list to be warmed too.
  vfx->_enemyBurstFX = platform::Resources::Load(VFXPool::VFX_FOLDER, ENEMY_BURST_TEMPLATE)->GetComponent<VisualFX>();
  vfx->_iceBossBurstFX = platform::Resources::Load(VFXPool::VFX_FOLDER, ICE_BOSS_BURST_TEMPLATE)->GetComponent<VisualFX>();
  vfx->_coinBlastFX = platform::Resources::Load(VFXPool::VFX_FOLDER, COIN_BLAST_TEMPLATE)->GetComponent<VisualFX>();

  auto* sounds = effects->AddComponent<GlobalEventSounds>();
  sounds->_onSessionStart = a.sessionStart;
  sounds->_sessionStartSound = "session_start";
  sounds->_onSessionFinish = a.sessionFinish;
  sounds->_sessionFinishSound = "session_finish";
  sounds->_onStageFinish = a.stageFinish;
  sounds->_stageFinishSound = "stage_finish";
  sounds->_onShoot = a.shoot;
  sounds->_shootSound = "shoot";
  sounds->_onPlayerGetDamage = a.playerGetDamage;
  sounds->_playerGetDamageSound = "player_damage";
  sounds->_onEnemyDestroy = a.enemyDestroy;
  sounds->_enemyDestorySound = "enemy_destroy";
  effects->AddComponent<SoundInitializer>()->_settings = a.settings;
  auto* vibration = effects->AddComponent<VibrationHandler>();
  vibration->_settings = a.settings;
  vibration->_onEnemyDestroy = a.enemyDestroy;
  vibration->_onPlayerGetDamage = a.playerGetDamage;

  auto* analytics = Single<Analytics::AnalyticsCustomEvents>("Analytics");
  analytics->_stageNumber = a.stageNumber;
  analytics->_onStageStart = a.stageStart;
  analytics->_onStageFinish = a.stageFinish;

  // Pools warmed to the most a stage has out at once.
  auto* warmer = Single<PoolWarmer>("Pool Warmer");
  auto count = [](const char* key, int fallback) {
    return Tuning::Integer(kScene, std::string("/prewarm/") + key, fallback);
  };
  // The jobs outlive this function's locals, so they copy the pool pointers by value. Each size is
  // read now, while the list is built, and stays fixed in its job.
  warmer->_jobs = {
      [=, n = count("enemies", 24)] { Prewarm(*enemiesPool, EnemySpawner::COMMON_ENEMY_NAME, n); },
      [=, n = count("bosses", 1)] { Prewarm(*bossesPool, StageManager::ICE_BOSS_NAME, n); },
      [=, n = count("coins", 48)] { Prewarm(*coinsPool, EnemySpawner::COIN_NAME, n); },
      [=, n = count("physicCoins", 8)] { Prewarm(*physicCoinsPool, EnemySpawner::PHYSIC_COIN_NAME, n); },
      [=, n = count("playerProjectiles", 48)] { Prewarm(*playerProjectiles, PLAYER_PROJECTILE_TEMPLATE, n); },
      [=, n = count("towerProjectiles", 32)] { Prewarm(*towerProjectiles, CANNON_KERNEL_TEMPLATE, n); },
      [=, n = count("effects", 10)] {
        // The size applies to each effect, not to the three together: the fallback of 10 asks for
        // 30 copies.
        for (const char* name : {ENEMY_BURST_TEMPLATE, ICE_BOSS_BURST_TEMPLATE, COIN_BLAST_TEMPLATE})
          Prewarm(*vfxPool, name, n);
      },
  };

  // Progress gates: objects that appear from a stage on, and the one-shot
  // switches of game logic they carry (see scene.json for the stages).
  auto* unlocker = Single<GlobalUnlocker>("Unlocks");
  unlocker->_stageNumber = a.stageNumber;
  auto stageOf = [](const char* key, int fallback) {
    return Tuning::Integer(kScene, std::string("/unlocks/") + key, fallback);
  };
  // The callback keeps a plain pointer to the stage manager, which is built into the same scene as
  // the gate. With the fallback of 2 the switch is thrown when the gate first opens, from stage 2
  // on.
  StageGate("Mortality", stageOf("mortalFromStage", 2), {[stage] { stage->DisableImmortal(); }}, unlocker);
  StageGate("Varied Enemies", stageOf("variedEnemiesFromStage", 3), {[stage] { stage->EnableDifferentEnemies(); }},
            unlocker);
  StageGate("Physic Coins", stageOf("physicCoinsFromStage", 7), {[spawner] { spawner->EnablePhysicCoin(); }},
            unlocker);
  // The towers are the gated objects themselves, so they need a rule but no carrier object or
  // callback. std::tuple turns the two key literals, which differ in length, into const char*,
  // giving both tuples the one type that a braced list in a range-for requires.
  for (auto [tower, key, fallback] :
       {std::tuple{leftTower, "leftTowerFromStage", 3}, std::tuple{rightTower, "rightTowerFromStage", 6}}) {
    GlobalUnlocker::UnlockableByStageObject rule;
    rule._object = tower;
    rule._stageNumber = stageOf(key, fallback);
    unlocker->_unlocksByStage.push_back(rule);
  }
}

}  // namespace Halvorn
