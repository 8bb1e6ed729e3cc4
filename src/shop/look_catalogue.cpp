/*
 * Turns the JSON text of the shop's looks into Look values, collecting errors instead of stopping
 * at the first. load reads the file and hands its text to parse, which gives each list entry its
 * own LookReader; the reader fetches typed fields, and one error in it keeps that look out of the
 * catalogue. List order matters: the first look kept of a kind becomes its default, and default_of
 * relies on that. The lookups return pointers into the catalogue's own list, so they last only as
 * long as that list is neither changed nor destroyed.
 */
#include "shop/look_catalogue.h"

#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace tr {

namespace {

using json = nlohmann::json;

constexpr size_t kLongestName = 14;  // what fits on a shop card at its font size
constexpr size_t kLongestId = 40;

bool valid_id(std::string_view id) {
  if (id.empty() || id.size() > kLongestId) return false;
  for (char c : id)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

// Reads one look's fields, adding an error for each that is missing, mistyped or out of range.
class LookReader {
 public:
  LookReader(const json& item, std::string file, std::string where,
             std::vector<ContentError>& errors)
      : item_(item), file_(std::move(file)), where_(std::move(where)), errors_(errors) {}

  bool ok() const { return ok_; }
  // Every failed check goes through here, so ok_ turns false with the first error and stays so for
  // this look.
  void error(const std::string& field, const std::string& message) {
    errors_.push_back({file_, where_, field, message});
    ok_ = false;
  }

  std::string text(const char* field) {
    const auto it = item_.find(field);
    if (it == item_.end() || !it->is_string()) {
      error(field, "expected a text");
      return {};
    }
    return it->get<std::string>();
  }

  // On failure returns lo, so the caller can go on reading the other fields and report their
  // errors too; ok_ keeps the unfinished look from being sold.
  float number(const char* field, float lo, float hi) {
    const auto it = item_.find(field);
    if (it == item_.end() || !it->is_number() || !(it->get<double>() >= lo) ||
        !(it->get<double>() <= hi)) {
      std::ostringstream range;
      range << "expected a number from " << lo << " to " << hi;
      error(field, range.str());
      return lo;
    }
    return it->get<float>();
  }

  ColorRGBA color(const char* field) {
    const auto it = item_.find(field);
    const bool shape = it != item_.end() && it->is_array() && (it->size() == 3 || it->size() == 4);
    // Starts as opaque white, so a colour of three numbers keeps an alpha of 1.
    float c[4] = {1, 1, 1, 1};
    bool good = shape;
    // Stops at the first bad component, so one colour adds at most one error.
    for (size_t i = 0; good && i < it->size(); ++i) {
      const json& v = (*it)[i];
      good = v.is_number() && v.get<double>() >= 0 && v.get<double>() <= 1;
      if (good) c[i] = v.get<float>();
    }
    if (!good) error(field, "expected a colour [r, g, b] or [r, g, b, a], each from 0 to 1");
    return {c[0], c[1], c[2], c[3]};
  }

  // Every key is one this kind of look reads, or a note ("//...").
  void only(std::initializer_list<const char*> keys) {
    // Catches misspellings: with "widht" in a braid look, number reports width as missing and this
    // loop reports "widht" as unknown.
    for (const auto& [key, value] : item_.items()) {
      // rfind with position 0 can match only at the start of the key, so this is a prefix test.
      if (key.rfind("//", 0) == 0) continue;
      bool known = false;
      for (const char* k : keys)
        known = known || key == k;
      if (!known) error(key, "is not a field of this kind of look");
    }
  }

 private:
  // Borrowed, like errors_. A reader lives for one pass of parse's loop, and both outlast it.
  const json& item_;
  std::string file_;
  std::string where_;
  std::vector<ContentError>& errors_;
  bool ok_ = true;
};

}  // namespace

std::string_view kind_name(LookKind kind) {
  switch (kind) {
    case LookKind::hair:
      return "hair";
    case LookKind::braid:
      return "braid";
    case LookKind::outfit:
      return "outfit";
  }
  // Reached only by a value outside the enum.
  return "hair";
}

LookCatalogue LookCatalogue::parse(const std::string& text, const std::string& file,
                                   std::vector<ContentError>& errors) {
  LookCatalogue catalogue;
  json root;
  try {
    root = json::parse(text);
  } catch (const json::exception& e) {
    // Text that is not valid JSON yields this single error and an empty catalogue, as no look can
    // be picked out of it.
    errors.push_back({file, "", "", e.what()});
    return catalogue;
  }
  const auto list = root.is_object() ? root.find("looks") : root.end();
  // The is_object test comes first, so list is examined only when it came from a real search of an
  // object.
  if (!root.is_object() || list == root.end() || !list->is_array()) {
    errors.push_back({file, "", "looks", "expected a list of looks"});
    return catalogue;
  }
  // Ids seen so far, including those of looks that are later dropped, so a second use is reported
  // even if the first look had other errors.
  std::set<std::string> ids;
  for (size_t i = 0; i < list->size(); ++i) {
    const json& item = (*list)[i];
    std::string where = "looks[" + std::to_string(i) + "]";
    if (!item.is_object()) {
      errors.push_back({file, where, "", "expected a look (an object)"});
      continue;
    }
    // Adds the id to the position for error messages: the third entry with id "red" is reported as
    // "looks[2] red".
    if (const auto id = item.find("id"); id != item.end() && id->is_string())
      where += " " + id->get<std::string>();
    LookReader read(item, file, where, errors);
    Look look;
    look.id = read.text("id");
    if (!look.id.empty() && !valid_id(look.id))
      read.error("id", "use 1 to 40 of a-z, 0-9 and _");
    else if (!look.id.empty() && !ids.insert(look.id).second)
      read.error("id", "another look has this id");
    look.name = read.text("name");
    if (look.name.empty() || look.name.size() > kLongestName)
      read.error("name", "use 1 to " + std::to_string(kLongestName) + " characters");
    const auto price = item.find("price");
    // Only JSON integers pass: 250 is accepted, 250.0 is not. The range is checked as long long
    // before the value is narrowed to int, so a huge number cannot wrap into a valid price.
    if (price == item.end() || !price->is_number_integer() || price->get<long long>() < 0 ||
        price->get<long long>() > kMostCoins)
      read.error("price",
                 "expected a whole number of coins from 0 to " + std::to_string(kMostCoins));
    else
      look.price = price->get<int>();
    const std::string kind = read.text("kind");
    if (kind == "hair") {
      look.kind = LookKind::hair;
      look.hair = read.color("hair");
      read.only({"id", "name", "kind", "price", "hair"});
    } else if (kind == "braid") {
      look.kind = LookKind::braid;
      look.braid.width = read.number("width", 0.05f, 1.0f);
      look.braid.depth = read.number("depth", 0.05f, 1.0f);
      look.braid.reach = read.number("reach", 0.0f, 1.0f);
      read.only({"id", "name", "kind", "price", "width", "depth", "reach"});
    } else if (kind == "outfit") {
      look.kind = LookKind::outfit;
      look.shirt = read.color("shirt");
      look.pants = read.color("pants");
      look.shoes = read.color("shoes");
      read.only({"id", "name", "kind", "price", "shirt", "pants", "shoes"});
    } else if (!kind.empty()) {
      read.error("kind", "expected \"hair\", \"braid\" or \"outfit\"");
    }
    // Field errors end the look here, so the price rules below judge only looks whose fields were
    // read without error.
    if (!read.ok()) continue;
    // The default (first) look of a kind is everyone's; every other one costs something.
    const bool first_of_kind = catalogue.of_kind(look.kind).empty();
    // "First" counts the looks already kept. If the first hair look was dropped, the next hair
    // look takes its place here, and a price of 200 on it is reported as well.
    if (first_of_kind && look.price != 0)
      read.error("price", "the first " + std::string(kind_name(look.kind)) +
                              " look is the default everyone owns: it must cost 0");
    else if (!first_of_kind && look.price == 0)
      read.error("price", "only the first look of a kind is free");
    // Checked again because the price rules above may have added an error. Moving the look is fine
    // here, as ids holds its own copy of the id.
    if (read.ok()) catalogue.looks_.push_back(std::move(look));
  }
  // An empty catalogue passes without this error. One that has hair looks but no outfits gets the
  // error and is still returned with what it has.
  if (!catalogue.looks_.empty())
    for (LookKind kind : kLookKinds)
      if (!catalogue.default_of(kind))
        errors.push_back({file, "", "looks",
                          "has no " + std::string(kind_name(kind)) +
                              " look: every kind needs at least its default"});
  return catalogue;
}

LookCatalogue LookCatalogue::load(const std::filesystem::path& assets_dir,
                                  std::vector<ContentError>& errors) {
  const std::filesystem::path path = assets_dir / kFile;
  std::error_code ec;
  // A missing file is not an error and gives an empty catalogue. The error_code overload keeps a
  // failed file query from throwing.
  if (assets_dir.empty() || !std::filesystem::exists(path, ec)) return {};
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // A failed open shows up in the stream's state; the second test refuses a directory, which some
  // platforms let a stream open. An empty file passes both and fails in parse as invalid JSON.
  if (!in || !std::filesystem::is_regular_file(path, ec)) {
    errors.push_back({path.string(), "", "", "cannot be read"});
    return {};
  }
  return parse(text.str(), path.string(), errors);
}

const Look* LookCatalogue::find(std::string_view id) const {
  for (const Look& look : looks_)
    if (look.id == id) return &look;
  return nullptr;
}

// Returns the first match in list order, the same look parse required to be free.
const Look* LookCatalogue::default_of(LookKind kind) const {
  for (const Look& look : looks_)
    if (look.kind == kind) return &look;
  return nullptr;
}

std::vector<const Look*> LookCatalogue::of_kind(LookKind kind) const {
  std::vector<const Look*> out;
  for (const Look& look : looks_)
    if (look.kind == kind) out.push_back(&look);
  return out;
}

}  // namespace tr
