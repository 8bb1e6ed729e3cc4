// The bounds of the saved progress ("IndLevel" and "Money"), one pair for counting, saving and
// reading: play never counts past them, so whatever the game saves it reads back as saved.
#pragma once

namespace tr {

// Far beyond any player's reach; the level's colour walk stays short and a strike cannot
// overflow the number. The last level is played again and again.
inline constexpr int kMostLevel = 1000000;
// A billion coins, with room below the 32-bit limit; coins past it are not counted.
inline constexpr int kMostMoney = 1000000000;

}  // namespace tr
