#pragma once
// The game camera of the game scene.

namespace platform {
class GameObject;
}

namespace Halvorn {

struct GameAssets;

// A root object "Main Camera" tagged "MainCamera" with a Camera, MainCamera
// and CameraShaker, tuned from tuning/camera.json and listening to the
// stage start, stage finish and session finish assets of `assets`.
platform::GameObject* BuildMainCamera(const GameAssets& assets);

}  // namespace Halvorn
