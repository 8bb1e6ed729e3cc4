// LookCatalogue: the looks the shop sells, read from assets/looks.json into plain definitions and
// checked once (errors name the file, the look and the field). Three kinds: hair colours, braid
// styles and outfits. The first look of each kind is its default: free, owned by every player,
// and worn until another is chosen.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/template.h"

namespace tr {

enum class LookKind { hair, braid, outfit };
inline constexpr LookKind kLookKinds[] = {LookKind::hair, LookKind::braid, LookKind::outfit};
std::string_view kind_name(LookKind kind);

// The braid's cross-section and how far its beads overlap: the `braid` component's fields.
struct BraidStyle {
  float width = 0.34f;
  float depth = 0.16f;
  float reach = 0.3f;
};

struct Look {
  std::string id;    // letters, digits and '_': it names the look's keys in the save
  std::string name;  // what the shop's card says
  LookKind kind = LookKind::hair;
  int price = 0;                  // coins
  ColorRGBA hair;                 // hair
  BraidStyle braid;               // braid
  ColorRGBA shirt, pants, shoes;  // outfit
};

class LookCatalogue {
 public:
  static constexpr const char* kFile = "looks.json";
  static constexpr int kMostCoins = 1000000;

  LookCatalogue() = default;
  // `file` names the text in errors. Looks with errors are left out.
  static LookCatalogue parse(const std::string& text, const std::string& file,
                             std::vector<ContentError>& errors);
  // `assets_dir`/looks.json; content without one sells nothing.
  static LookCatalogue load(const std::filesystem::path& assets_dir,
                            std::vector<ContentError>& errors);

  const std::vector<Look>& looks() const { return looks_; }
  bool empty() const { return looks_.empty(); }
  const Look* find(std::string_view id) const;
  // Null only when the catalogue is empty.
  const Look* default_of(LookKind kind) const;
  std::vector<const Look*> of_kind(LookKind kind) const;

 private:
  std::vector<Look> looks_;
};

}  // namespace tr
