// BossWhip: the link between the hair and the boss at the launch. When the launch is noted a
// whip of braid lashes from the hair's tip to the flying boss for a moment, a wave running down
// it, then thins away, so the player sees the hair throw the boss. Its own lobes only; it reads
// the hair and the boss's bodies and changes nothing in play. On the game scene's effects object.
#pragma once

#include <vector>

#include "app/note_inbox.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tr {

class BossWhip : public Component {
 public:
  int lobes = 28;
  float seconds = 0.5f;
  float thickness = 0.3f;  // across the whip at the hair's end
  float wave = 0.6f;       // how far the lash swings out of line at its start

  void visit_fields(FieldVisitor& v) override;
  void validate(ContentErrors& errors) const override;
  void awake() override;
  void start() override;
  void late_update() override;

  // A point `u` (0 hair, 1 boss) along the whip `age` seconds into its life, swung along `side`.
  Vec3 point(const Vec3& from, const Vec3& to, const Vec3& side, float u, float age) const;

 private:
  bool ends(Vec3& from, Vec3& to) const;

  NoteInbox inbox_;
  std::vector<Ref<GameObject>> lobes_;
  float age_ = -1;  // seconds since the launch; below 0 when no whip is out
};

}  // namespace tr
