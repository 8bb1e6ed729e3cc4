// Physics layers 0-31 and masks of them.
#pragma once

#include <cstdint>

namespace tr {

struct LayerMask {
  std::uint32_t bits = 0;
  static LayerMask all() { return {0xffffffffu}; }
  static LayerMask of(int layer) { return {1u << layer}; }
  bool contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
  friend bool operator==(LayerMask a, LayerMask b) { return a.bits == b.bits; }
};

}  // namespace tr
