// The lookup that several course objects make at the moment of use: the hair chain's root,
// found by tag. It may be missing (a test scene, the title scene).
#pragma once

#include "common/tags.h"
#include "platform/scene/scene.h"
#include "runner/hair.h"

namespace tr {

inline hair* find_root_hair(const Scene& scene) {
  GameObject* root = scene.find_with_tag(tags::RootHair);
  return root ? root->get_component<hair>() : nullptr;
}

}  // namespace tr
