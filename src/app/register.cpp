/*
 * Ties the component classes of the application shell to the strings that content uses for them.
 * Each add() pairs a class with its name, and the chained method() calls expose member functions
 * that content can call by name. Only ApplicationCore, sceneload and SoundSettings expose methods
 * here; the rest are registered by name alone.
 */
#include "app/register.h"

#include "app/ApplicationCore.h"
#include "app/BoneDraw.h"
#include "app/BossWhip.h"
#include "app/BraidDraw.h"
#include "app/Callouts.h"
#include "app/CameraDepthRenderActive.h"
#include "app/EventBursts.h"
#include "app/FaceBookManager.h"
#include "app/HairGauge.h"
#include "app/Hand.h"
#include "app/HiddenUnderOverlay.h"
#include "app/IdleSway.h"
#include "app/LandedStep.h"
#include "app/ScreenShake.h"
#include "app/SkyContrast.h"
#include "app/fps.h"
#include "app/sceneload.h"
#include "app/sound_settings.h"
#include "platform/scene/registry.h"

namespace tr {

// The strings are the contract with content, not the C++ names: a class can be renamed freely as
// long as its string stays the same.
void register_app_components(ComponentRegistry& registry) {
  registry.add<ApplicationCore>("ApplicationCore")
      .method("Restart", &ApplicationCore::Restart)
      .method("RestartCurrent", &ApplicationCore::RestartCurrent)
      .method("ApplicationQuit", &ApplicationCore::ApplicationQuit);
  // The lower-case spelling is part of the name, so it must match content exactly.
  registry.add<sceneload>("sceneload").method("startgame", &sceneload::startgame);
  registry.add<FaceBookManager>("FaceBookManager");
  registry.add<HairGauge>("HairGauge");
  registry.add<Hand>("Hand");
  registry.add<HiddenUnderOverlay>("HiddenUnderOverlay");
  registry.add<fps>("fps");
  registry.add<Callouts>("Callouts");
  registry.add<ScreenShake>("ScreenShake");
  registry.add<EventBursts>("EventBursts");
  registry.add<BossWhip>("BossWhip");
  registry.add<LandedStep>("LandedStep");
  registry.add<BraidDraw>("BraidDraw");
  registry.add<SkyContrast>("SkyContrast");
  registry.add<IdleSway>("IdleSway");
  registry.add<CameraDepthRenderActive>("CameraDepthRenderActive");
  registry.add<BoneDraw>("BoneDraw");
  // The three toggles take no argument and flip the current state, so a button needs only the
  // method's name.
  registry.add<SoundSettings>("SoundSettings")
      .method("ToggleSoundEffects", &SoundSettings::ToggleSoundEffects)
      .method("ToggleMusic", &SoundSettings::ToggleMusic)
      .method("ToggleHaptics", &SoundSettings::ToggleHaptics);
}

}  // namespace tr
