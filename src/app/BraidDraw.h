// BraidDraw: draws the runner's braid as one smooth plait in place of the braid's strands. Each
// frame it runs a smooth curve from the back of the head through the hair segments' drawn
// positions and lays overlapping, alternately tilted lobes along it, thick at the head and thin
// at the tip, so the braid's length reads at a glance. While the runner waits for the first
// touch, or does not play at all (the title), the chain sticks stiffly out of the head, so the
// curve hangs down the runner's back instead. A cut or a shave flashes it. On the chain's root
// beside `hair` and `braid`; it reads them and moves only its own lobes, never a segment.
#pragma once

#include <memory>
#include <vector>

#include "app/note_inbox.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tr {

class Material;
class braid;
class hair;

class BraidDraw : public Component {
 public:
  int lobes = 40;
  float taper = 0.6f;          // how much thinner the tip is than the root, 0..1
  float hang_seconds = 0.35f;  // how long the braid takes to swing between hanging and running
  float flash_seconds = 0.15f;

  void visit_fields(FieldVisitor& v) override;
  void validate(ContentErrors& errors) const override;
  void awake() override;
  void start() override;
  void late_update() override;

  // The smooth curve through some points (a uniform Catmull-Rom run through every point, ends
  // included), measured once so that each point along it costs only a search of its lengths.
  class Curve {
   public:
    explicit Curve(const std::vector<Vec3>& points);
    Vec3 at(float t) const;  // `t` (0..1) of the way along, by length
    float length() const { return at_.empty() ? 0 : at_.back(); }

   private:
    const std::vector<Vec3>& points_;
    std::vector<float> at_;  // the length up to each point
  };
  // A point `t` (0..1) of the way along the smooth curve through `points` by their lengths.
  static Vec3 along(const std::vector<Vec3>& points, float t) { return Curve(points).at(t); }
  // The braid's shape while it hangs: from `root`, `count` points `spacing` apart, starting out
  // along `behind` and curling down, never below `floor`.
  static std::vector<Vec3> hanging(const Vec3& root, const Vec3& behind, float spacing, int count,
                                   float floor);

 private:
  std::vector<Vec3> drawn_points() const;

  NoteInbox inbox_;
  const hair* chain_ = nullptr;
  const braid* style_ = nullptr;
  std::vector<Ref<GameObject>> lobes_;
  std::shared_ptr<Material> material_;
  float running_ = 0;  // 0 hanging, 1 following the chain
  float flash_ = 0;    // seconds of flash left
};

}  // namespace tr
