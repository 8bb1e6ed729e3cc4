// The shop's catalogue: the shipped one sells enough looks of every kind, its defaults are the
// runner as the materials draw it (so a player who buys nothing plays the game as recorded), and
// broken catalogues are refused with the look and the field named.
#include <gtest/gtest.h>

#include <set>

#include "platform/render/material.h"
#include "shop/look_catalogue.h"
#include "support/test_engine.h"

namespace tr {
namespace {

// Load errors go into the caller's vector and the catalogue still comes back, so each caller
// checks the vector itself.
LookCatalogue shipped(std::vector<ContentError>& errors) {
  return LookCatalogue::load(TRESSRUN_SOURCE_ASSETS, errors);
}

TEST(LookCatalogue, TheShippedOneSellsFourOrMoreLooksOfEachKindAfterItsFreeDefault) {
  std::vector<ContentError> errors;
  const LookCatalogue looks = shipped(errors);
  // Each load error is its own non-fatal failure, so one run reports everything wrong with the
  // shipped catalogue.
  for (const ContentError& e : errors)
    ADD_FAILURE() << e.to_string();
  EXPECT_GE(looks.looks().size(), 12u);
  std::set<std::string> names;
  for (LookKind kind : kLookKinds) {
    const auto of_kind = looks.of_kind(kind);
    // Five is the free default plus four looks for sale. It is an ASSERT because front() below
    // needs a list that isn't empty.
    ASSERT_GE(of_kind.size(), 5u) << kind_name(kind);
    // Compares pointers: the first look of a kind and its default must be the same entry, not two
    // equal ones.
    EXPECT_EQ(of_kind.front(), looks.default_of(kind));
    EXPECT_EQ(of_kind.front()->price, 0);
    // Starts at 1 to pass over the free default.
    for (size_t i = 1; i < of_kind.size(); ++i)
      EXPECT_GT(of_kind[i]->price, 0) << of_kind[i]->id;
  }
  // One set spans all kinds, so a hair and a braid may not share a name either. The cases further
  // down call three defaults "Plain" and expect the first error elsewhere, so this rule is held
  // here for the shipped looks.
  for (const Look& look : looks.looks())
    EXPECT_TRUE(names.insert(look.name).second) << "two cards named " << look.name;
}

TEST(LookCatalogue, TheDefaultsAreTheRunnerAsItsMaterialsAndBraidDrawIt) {
  std::vector<ContentError> errors;
  const LookCatalogue looks = shipped(errors);
  test::TestEngine t(test::game_content());
  // Stops here on a load error, since the materials looked up below are dereferenced unchecked.
  ASSERT_TRUE(t.engine.load_content().empty());
  const MaterialLibrary& m = t.engine.materials();
  // A reference into the catalogue, so looks has to outlive it.
  const Look& hair = *looks.default_of(LookKind::hair);
  const Look& outfit = *looks.default_of(LookKind::outfit);
  // Exact equality without tolerance: a colour changed in the material has to be changed in the
  // catalogue's default too.
  EXPECT_EQ(hair.hair, m.find("runner_hair")->color());
  EXPECT_EQ(outfit.shirt, m.find("runner_shirt")->color());
  EXPECT_EQ(outfit.pants, m.find("runner_pants")->color());
  EXPECT_EQ(outfit.shoes, m.find("runner_shoes")->color());
  // The braid component's own defaults, which the runner template keeps.
  const BraidStyle classic = looks.default_of(LookKind::braid)->braid;
  // A default-constructed style supplies the expected numbers, so changing BraidStyle's defaults
  // means changing the first braid in the catalogue as well.
  const BraidStyle unchanged;
  EXPECT_EQ(classic.width, unchanged.width);
  EXPECT_EQ(classic.depth, unchanged.depth);
  EXPECT_EQ(classic.reach, unchanged.reach);
}

TEST(LookCatalogue, ContentWithoutACatalogueSellsNothing) {
  std::vector<ContentError> errors;
  // Having no catalogue is no error, unlike the malformed texts given to parse() in the last test,
  // which each report one.
  EXPECT_TRUE(LookCatalogue::load(TRESSRUN_TEST_DATA "/bad_content/wrong_type", errors).empty());
  EXPECT_TRUE(errors.empty());
}

TEST(LookCatalogue, BrokenLooksAreRefusedNamingTheLookAndTheField) {
  const std::string hair0 =
      R"({"id": "h0", "kind": "hair", "name": "Plain", "price": 0, "hair": [1, 0, 0]})";
  const std::string braid0 =
      R"({"id": "b0", "kind": "braid", "name": "Plain", "price": 0, "width": 0.3, "depth": 0.2, "reach": 0.3})";
  const std::string outfit0 =
      R"({"id": "o0", "kind": "outfit", "name": "Plain", "price": 0, "shirt": [1, 1, 1], "pants": [0, 0, 0], "shoes": [1, 1, 1]})";
  // One valid free look per kind fills indexes 0 to 2, so a look appended after them is reported
  // as looks[3].
  const std::string defaults = hair0 + ", " + braid0 + ", " + outfit0;
  // Price depends on position: h1 at 0 is refused after h0, which is already the free hair, while
  // h1 at 9 is refused when it comes first, where the free default belongs.
  struct Case {
    std::string looks;  // the list's items
    std::string where;  // the error names this look...
    std::string field;  // ...and this field
  } cases[] = {
      {defaults +
           R"(, {"id": "h1", "kind": "hair", "name": "Red", "price": -5, "hair": [1, 0, 0]})",
       "looks[3] h1", "price"},
      {defaults +
           R"(, {"id": "h1", "kind": "hair", "name": "Red", "price": 2.5, "hair": [1, 0, 0]})",
       "looks[3] h1", "price"},
      {defaults + R"(, {"id": "h1", "kind": "hair", "name": "Red", "price": 0, "hair": [1, 0, 0]})",
       "looks[3] h1", "price"},
      {defaults + R"(, {"id": "h1", "kind": "hair", "name": "Red", "price": 9, "hair": [1, 2, 0]})",
       "looks[3] h1", "hair"},
      {defaults +
           R"(, {"id": "h1", "kind": "hair", "name": "Red", "price": 9, "colour": [1, 0, 0]})",
       "looks[3] h1", "hair"},
      {defaults +
           R"(, {"id": "h1", "kind": "hair", "name": "Red", "price": 9, "hair": [1, 0, 0], "shirt": [1, 0, 0]})",
       "looks[3] h1", "shirt"},
      {defaults + R"(, {"id": "h0", "kind": "hair", "name": "Red", "price": 9, "hair": [1, 0, 0]})",
       "looks[3] h0", "id"},
      {defaults +
           R"(, {"id": "Red Hair", "kind": "hair", "name": "Red", "price": 9, "hair": [1, 0, 0]})",
       "looks[3] Red Hair", "id"},
      {defaults + R"(, {"id": "h1", "kind": "hat", "name": "Red", "price": 9})", "looks[3] h1",
       "kind"},
      {defaults + R"(, {"id": "h1", "kind": "hair", "name": "", "price": 9, "hair": [1, 0, 0]})",
       "looks[3] h1", "name"},
      {defaults +
           R"(, {"id": "b1", "kind": "braid", "name": "Wide", "price": 9, "width": 0, "depth": 0.2, "reach": 0.3})",
       "looks[3] b1", "width"},
      {R"({"id": "h1", "kind": "hair", "name": "Red", "price": 9, "hair": [1, 0, 0]}, )" + defaults,
       "looks[0] h1", "price"},
      {hair0 + ", " + braid0, "", "looks"},  // no outfit at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.looks);
    std::vector<ContentError> errors;
    const LookCatalogue looks =
        LookCatalogue::parse(R"({"looks": [)" + c.looks + "]}", "looks.json", errors);
    // Fatal, because errors[0] is read next.
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0].file, "looks.json");
    // The path is the index and the id, as in "looks[3] h1". It is empty when a kind is missing
    // altogether, as no single look is to blame.
    EXPECT_EQ(errors[0].object_path, c.where);
    EXPECT_EQ(errors[0].field, c.field);
    EXPECT_FALSE(errors[0].message.empty());
  }
  // Text that can't be read as a catalogue gives exactly one error and no looks, whether the JSON
  // is broken or only its shape is wrong.
  for (const std::string text : {"", "[]", R"({"looks": 3})", "{\"looks\": [}"}) {
    std::vector<ContentError> errors;
    EXPECT_TRUE(LookCatalogue::parse(text, "looks.json", errors).empty()) << text;
    EXPECT_EQ(errors.size(), 1u) << text;
  }
}

}  // namespace
}  // namespace tr
