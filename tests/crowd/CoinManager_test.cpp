// The coin counter: the stored total at start, counting a coin, and the icon's pulse.
#include "crowd/CoinManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "common/saved_progress.h"
#include "crowd/crowd_scene.h"
#include "platform/core/log.h"

namespace tr {
namespace {

using test::CrowdScene;

// Runs the counter in a CrowdScene over a fresh engine and reads the results from the game
// manager's two totals, the label and the icon's scale. The stored total is taken up on the first
// step, so a test that needs one writes "Money" to the store before stepping. After that addcoin
// is called directly: it changes totals, label and scale at once, and later steps only shrink the
// icon again.
TEST(CoinManager, ShowsTheStoredTotalOrZeroAtStart) {
  struct Case {
    bool stored;
    int value;
    const char* label;
  } cases[] = {{false, 0, "0"}, {true, 42, "42"}, {true, 0, "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    test::TestEngine t;
    if (c.stored) t.engine.store().set_int("Money", c.value);
    CrowdScene w(t);
    w.gm->Money = 999;  // whatever was there is replaced by the store's value
    w.step();
    EXPECT_EQ(w.gm->Money, c.value);
    EXPECT_EQ(w.coinlabel->text(), c.label);
  }
}

TEST(CoinManager, ADamagedStoredTotalIsReadAsASafeOneWithAWarning) {
  const struct {
    int stored;
    int read;
  } cases[] = {{-1, 0},
               {INT32_MIN, 0},
               {1000000001, 1000000000},
               {INT32_MAX, 1000000000},
               {1000000000, 1000000000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    test::TestEngine t;
    t.engine.store().set_int("Money", c.stored);
    CrowdScene w(t);
    std::string warned;
    const auto previous =
        set_log_sink([&](LogLevel, std::string_view m) { warned += std::string(m); });
    w.step();
    set_log_sink(previous);
    EXPECT_EQ(w.gm->Money, c.read);
    EXPECT_EQ(w.coinlabel->text(), std::to_string(c.read));
    // The warning must appear exactly when the value was changed: -1 read as 0 warns, while
    // 1000000000 is kept and must stay silent.
    EXPECT_EQ(warned.find("saved coin total") != std::string::npos, c.stored != c.read) << warned;
    w.counter->addcoin();  // counting on from the safe total stops at the most it holds
    // c.read is at most 1000000000, so adding 1 cannot overflow an int.
    EXPECT_EQ(w.gm->Money, std::min(c.read + 1, kMostMoney));
  }
}

TEST(CoinManager, ACoinAddsToBothCountersAndTheLabelShowsTheWholeTotal) {
  test::TestEngine t;
  t.engine.store().set_int("Money", 120);
  CrowdScene w(t);
  w.step();
  w.gm->CurLevelMoney = 4;
  w.counter->addcoin();
  w.counter->addcoin();
  EXPECT_EQ(w.gm->Money, 122);
  EXPECT_EQ(w.gm->CurLevelMoney, 6);
  EXPECT_EQ(w.coinlabel->text(), "122");
  // No step runs between the two coins, so nothing shrinks: 1 + 0.1 + 0.1 = 1.2.
  EXPECT_VEC3_NEAR(w.icon->local_scale(), Vec3(1.2f));  // no upper limit on the swell
}

TEST(CoinManager, TheIconShrinksByATenthOfTheRestUntilNotAboveOnePointZeroOne) {
  test::TestEngine t;
  CrowdScene w(t);
  w.step();
  w.counter->addcoin();
  EXPECT_FLOAT_EQ(w.icon->local_scale().x, 1.1f);
  w.step();
  EXPECT_NEAR(w.icon->local_scale().x, 1.09f, 1e-6f);
  w.step();
  EXPECT_NEAR(w.icon->local_scale().x, 1.081f, 1e-6f);

  int steps = 0;
  // The excess over 1 is 0.1 * 0.9^n after n steps and first drops below 0.01 at n = 22, near
  // 1.0098. The bound of 100 ends the loop if the shrinking stalls.
  while (w.icon->local_scale().x > 1.01f && steps < 100) {
    w.step();
    ++steps;
  }
  const Vec3 rest = w.icon->local_scale();
  EXPECT_LE(rest.x, 1.01f);
  EXPECT_GT(rest.x, 1.009f) << "stopped at the first value not above 1.01, not snapped to 1";
  w.step(5);
  EXPECT_EQ(w.icon->local_scale(), rest);
}

TEST(CoinManager, ThePulseLooksAtTheWidthOnly) {
  test::TestEngine t;
  CrowdScene w(t);
  w.icon->set_local_scale(Vec3(1.005f, 2, 2));
  w.step(3);
  EXPECT_EQ(w.icon->local_scale(), Vec3(1.005f, 2, 2));
}

}  // namespace
}  // namespace tr
