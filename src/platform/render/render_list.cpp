#include "platform/render/render_list.h"

#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/scene/scene_context.h"

namespace tr {

namespace {

// Each component keeps its index in its list, so leaving costs no search. Cameras and settings
// keep their order (the first one wins); renderers and particle systems take the last one's
// place, as their order does not change the picture.
template <class T>
void add_to(std::vector<T*>& list, T& c) {
  if (c.render_slot() >= 0) return;
  c.render_slot() = static_cast<int>(list.size());
  list.push_back(&c);
}

template <class T>
void remove_keeping_order(std::vector<T*>& list, T& c) {
  const int slot = c.render_slot();
  if (slot < 0) return;
  list.erase(list.begin() + slot);
  for (size_t i = static_cast<size_t>(slot); i < list.size(); ++i)
    list[i]->render_slot() = static_cast<int>(i);
  c.render_slot() = -1;
}

template <class T>
void remove_swapping(std::vector<T*>& list, T& c) {
  const int slot = c.render_slot();
  if (slot < 0) return;
  list[static_cast<size_t>(slot)] = list.back();
  list[static_cast<size_t>(slot)]->render_slot() = slot;
  list.pop_back();
  c.render_slot() = -1;
}

}  // namespace

void RenderList::add(Camera& c) {
  add_to(cameras_, c);
}
void RenderList::remove(Camera& c) {
  remove_keeping_order(cameras_, c);
}
void RenderList::add(MeshRenderer& r) {
  add_to(renderers_, r);
}
void RenderList::remove(MeshRenderer& r) {
  remove_swapping(renderers_, r);
}
void RenderList::add(ParticleSystem& p) {
  add_to(particles_, p);
}
void RenderList::remove(ParticleSystem& p) {
  remove_swapping(particles_, p);
}
void RenderList::add(RenderSettings& s) {
  add_to(settings_, s);
}
void RenderList::remove(RenderSettings& s) {
  remove_keeping_order(settings_, s);
}

Camera* RenderList::main_camera() const {
  for (Camera* c : cameras_)
    if (c->game_object().compare_tag("MainCamera")) return c;
  return cameras_.empty() ? nullptr : cameras_.front();
}

void RenderList::after_update() {
  const float dt = scene_.context().time().delta_time;
  for (ParticleSystem* p : particles_)
    p->advance_play_time(dt);
}

}  // namespace tr
