// Taking a whole subtree out of the physics world while its objects stay where they are: every
// rigid body, joint and collider on `root` and below it (inactive ones too) is switched off, so
// it costs the simulation nothing and its transforms keep the last simulated pose. Game code
// calls it for characters that will never be seen moving again.
#pragma once

namespace tr {

class GameObject;

void take_out_of_simulation(GameObject& root);

}  // namespace tr
