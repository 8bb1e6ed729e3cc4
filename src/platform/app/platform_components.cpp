/*
 * Builds the table that ties component kinds, named as text, to the C++ classes behind them. One
 * function adds the kinds in turn to the registry it is given, and what add returns lets a kind
 * also expose member functions under text names.
 */
#include "platform/app/platform_components.h"

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/auto_destroy.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/scene/registry.h"
#include "platform/scene/spinner.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"

namespace tr {

void register_platform_components(ComponentRegistry& registry) {
  registry.add<Spinner>("Spinner");
  registry.add<Rigidbody>("Rigidbody");
  registry.add<BoxCollider>("BoxCollider");
  registry.add<SphereCollider>("SphereCollider");
  registry.add<CapsuleCollider>("CapsuleCollider");
  registry.add<ConeTwistJoint>("ConeTwistJoint");
  registry.add<HingeJoint>("HingeJoint");
  registry.add<Camera>("Camera");
  registry.add<MeshRenderer>("MeshRenderer");
  // Chained on what add returns: play and stop become operations known by the names Play and Stop.
  // The strings are separate from the C++ names, so renaming a member function does not change the
  // text name.
  registry.add<ParticleSystem>("ParticleSystem")
      .method("Play", &ParticleSystem::play)
      .method("Stop", &ParticleSystem::stop);
  registry.add<RenderSettings>("RenderSettings");
  registry.add<AutoDestroy>("AutoDestroy");
  registry.add<Animator>("Animator");
  registry.add<Canvas>("Canvas");
  registry.add<UIRect>("UIRect");
  registry.add<Text>("Text");
  registry.add<Image>("Image");
  registry.add<Button>("Button");
  registry.add<AudioSource>("AudioSource").method("Play", &AudioSource::play);
}

}  // namespace tr
