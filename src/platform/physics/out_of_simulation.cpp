#include "platform/physics/out_of_simulation.h"

#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"

namespace tr {

void take_out_of_simulation(GameObject& root) {
  // Colliders go with their bodies: one left on would stay in the world as a static part.
  constexpr bool kInactiveToo = true;
  for (Joint* j : root.get_components_in_children<Joint>(kInactiveToo))
    j->set_enabled(false);
  for (Collider* c : root.get_components_in_children<Collider>(kInactiveToo))
    c->set_enabled(false);
  for (Rigidbody* rb : root.get_components_in_children<Rigidbody>(kInactiveToo))
    rb->set_enabled(false);
}

}  // namespace tr
