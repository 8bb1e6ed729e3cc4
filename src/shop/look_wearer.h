// LookWearer: dresses the runner it sits on in looks from the shop's catalogue: the hair colour
// and the outfit go on the runner's materials (shared by name, so the cut-off hair and every
// scene's runner follow), the braid style on its braid. At start it puts on the looks the player
// wears; the title's shop shows others on it while the player chooses.
#pragma once

#include <memory>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "shop/look_catalogue.h"

namespace tr {

class Material;
class Wardrobe;
class braid;

class LookWearer : public Component {
 public:
  std::shared_ptr<Material> HairMaterial;
  std::shared_ptr<Material> ShirtMaterial;
  std::shared_ptr<Material> PantsMaterial;
  std::shared_ptr<Material> ShoesMaterial;
  Ref<braid> Braid;

  void visit_fields(FieldVisitor& v) override;
  void validate(ContentErrors& errors) const override;
  void start() override;

  // Puts on one look, leaving the other kinds as they are.
  void show(const Look& look);
  // Puts on the look the wardrobe says is worn, of every kind.
  void show_worn(const Wardrobe& wardrobe);
};

}  // namespace tr
