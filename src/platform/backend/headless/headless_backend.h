// The headless back-end: no window, no GL, no real clock. The simulation runs one fixed step
// per frame, so a run is a pure function of its inputs.
#pragma once

#include "platform/app/backend.h"

namespace tr {

class HeadlessBackend final : public Backend {
 public:
  bool poll(Engine&) override { return true; }
  void render(Engine&, Scene&) override {}
  double seconds() const override { return clock_; }
  void sleep_until(double) override {}
  bool headless() const override { return true; }

 private:
  double clock_ = 0;
};

}  // namespace tr
