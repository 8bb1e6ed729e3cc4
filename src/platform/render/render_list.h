// RenderList: the scene's live cameras, mesh renderers, particle systems and render settings.
// Each component adds itself when enabled and leaves when disabled (or its object goes
// inactive or is removed), so the renderer never walks the scene tree. It also advances the
// particle systems' clocks after each frame's update, headless too, and holds the scene's
// debug drawing list. Created on first use by Scene::system<RenderList>().
#pragma once

#include <vector>

#include "platform/render/debug_draw.h"
#include "platform/scene/scene.h"

namespace tr {

class Camera;
class MeshRenderer;
class ParticleSystem;
class RenderSettings;

class RenderList final : public SceneSystem {
 public:
  explicit RenderList(Scene& scene) : scene_(scene) {}

  // Called by the components from on_enable and on_disable; adding twice or removing what is
  // not in the list does nothing.
  void add(Camera& c);
  void remove(Camera& c);
  void add(MeshRenderer& r);
  void remove(MeshRenderer& r);
  void add(ParticleSystem& p);
  void remove(ParticleSystem& p);
  void add(RenderSettings& s);
  void remove(RenderSettings& s);

  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
  const std::vector<ParticleSystem*>& particle_systems() const { return particles_; }
  // The camera tagged "MainCamera", or else the first live camera; nullptr if none.
  Camera* main_camera() const;
  // The first live RenderSettings, or nullptr (the defaults apply).
  RenderSettings* settings() const { return settings_.empty() ? nullptr : settings_.front(); }

  DebugDraw& debug_draw() { return debug_draw_; }
  Scene& scene() const { return scene_; }

  void after_update() override;

 private:
  Scene& scene_;
  std::vector<Camera*> cameras_;
  std::vector<MeshRenderer*> renderers_;
  std::vector<ParticleSystem*> particles_;
  std::vector<RenderSettings*> settings_;
  DebugDraw debug_draw_;
};

}  // namespace tr
