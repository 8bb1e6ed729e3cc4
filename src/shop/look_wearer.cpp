/*
 * Copies a look's colours into the runner's materials and its braid style into the braid
 * component. start loads the catalogue and puts on what the wardrobe says is worn; later callers
 * use show for a single look or show_worn to restore the worn set.
 */
#include "shop/look_wearer.h"

#include "platform/app/engine.h"
#include "platform/render/material.h"
#include "platform/scene/fields.h"
#include "runner/braid.h"
#include "shop/wardrobe.h"

namespace tr {

namespace {

void paint(const std::shared_ptr<Material>& material, const ColorRGBA& color) {
  if (material) material->set_color(color);
}

}  // namespace

void LookWearer::visit_fields(FieldVisitor& v) {
  v.field("HairMaterial", HairMaterial);
  v.field("ShirtMaterial", ShirtMaterial);
  v.field("PantsMaterial", PantsMaterial);
  v.field("ShoesMaterial", ShoesMaterial);
  v.field("Braid", Braid);
}

// ShoesMaterial and Braid are not required: paint and show skip whichever is absent.
void LookWearer::validate(ContentErrors& errors) const {
  if (!HairMaterial) errors.add("HairMaterial", "needs the material of the runner's hair");
  if (!ShirtMaterial) errors.add("ShirtMaterial", "needs the material of the runner's shirt");
  if (!PantsMaterial) errors.add("PantsMaterial", "needs the material of the runner's trousers");
}

void LookWearer::start() {
  std::vector<ContentError> errors;  // reported once, at start-up
  // The catalogue lives only for this call. That is enough, because show copies values out of each
  // look and keeps no pointer to it.
  const LookCatalogue looks = LookCatalogue::load(engine().config().assets_dir, errors);
  show_worn(Wardrobe(looks, engine().store()));
}

void LookWearer::show(const Look& look) {
  switch (look.kind) {
    case LookKind::hair:
      paint(HairMaterial, look.hair);
      break;
    case LookKind::braid:
      if (Braid) {
        Braid->width = look.braid.width;
        Braid->depth = look.braid.depth;
        Braid->reach = look.braid.reach;
      }
      break;
    case LookKind::outfit:
      paint(ShirtMaterial, look.shirt);
      paint(PantsMaterial, look.pants);
      paint(ShoesMaterial, look.shoes);
      break;
  }
}

void LookWearer::show_worn(const Wardrobe& wardrobe) {
  // Kinds touch separate targets, so their order does not matter; a kind with no worn look keeps
  // its present appearance.
  for (LookKind kind : kLookKinds)
    if (const Look* look = wardrobe.worn(kind)) show(*look);
}

}  // namespace tr
