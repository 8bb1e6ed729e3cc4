// EventBursts: the particle bursts that answer the game's notes where they happened: a sparkle
// round the head for a balm, clippings in the hair's colour where a cutter meets the braid
// (cut or shave), and a knock-out flash on the afroman the whirling hair strikes. It finds the
// place from what is in the scene when the note comes, spawns the burst template there and
// changes nothing in play. On the game scene's effects object.
#pragma once

#include <string>
#include <vector>

#include "app/note_inbox.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/scene/ref.h"

namespace tr {

class EventBursts : public Component {
 public:
  TemplateRef balm_burst;  // parented to the runner, so it stays round the head
  TemplateRef clippings;   // left in the world where the cut happened
  TemplateRef knockout;    // left in the world on the afroman struck

  void visit_fields(FieldVisitor& v) override;
  void validate(ContentErrors& errors) const override;
  void awake() override;
  void update() override;

  // Of `hair_points`, the one nearest to any of `cutters`: where the blades meet the braid.
  // The hair's tip (the last point) when no cutter is known. Also finds, of the afromen, the
  // one nearest to the braid.
  static Vec3 cut_point(const std::vector<Vec3>& hair_points, const std::vector<Vec3>& cutters);

 private:
  GameObject* spawn(const TemplateRef& t, const Vec3& at, Transform* parent);
  void colour_as_hair(GameObject& burst) const;
  std::vector<Vec3> hair_points() const;
  std::vector<Vec3> cutter_points() const;
  std::vector<Vec3> afroman_points() const;

  NoteInbox inbox_;
  double last_shave_ = -1e9;
};

}  // namespace tr
