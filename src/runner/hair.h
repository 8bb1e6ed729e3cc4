// hair: the runner's hair chain on the object tagged "RootHair". Each physics step it smooths
// the shown length towards the target, adds a decaying wobble and pulls every segment towards
// a point one spacing beyond the previous one; FixHair lays the chain out straight. The length
// is the game's resource: it changes only through the operations below (balm grows it,
// scissors cut it, trimmers shave it), and the chain step keeps the target within 0..1.6.
#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "runner/hairsigment.h"

namespace tr {

class player;

class hair : public Component {
 public:
  std::vector<Ref<hairsigment>> hairbone;
  float stiffness = 0.75f;  // recomputed each step before use
  float a = 1;              // profile divisor, never 0
  float b = 0;              // profile phase (radians)
  float c = 1;              // profile factor of x scale relative to y
  Ref<player> PL;

  void visit_fields(FieldVisitor& v) override;
  void validate(ContentErrors& errors) const override;
  void start() override;
  void fixed_update() override;

  void FixHair(float len);
  // Balm: the wobble starts from the length there was, then the target grows by `amount`.
  void grow(float amount);
  // Scissors, once per segment that enters their blades.
  void cut();
  // A trimmer, each step a segment stays inside it.
  void shave();

  float target_length() const { return lengthcurrent; }
  float shown_length() const { return length; }
  float wobble() const { return hairbouns; }

 private:
  // Every segment is still there (a removed segment would break the chain's positions).
  bool chain_intact() const;
  // Shapes segment k's thickness from the shown length (k >= 1).
  void apply_profile(int k);

  float length = 0.1f;         // shown length: the segment spacing
  float lengthcurrent = 0.1f;  // target length, kept in 0..1.6 by the chain step
  float hairbouns = 0;         // wobble amplitude
};

}  // namespace tr
