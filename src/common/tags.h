// Tag names and layers that the game's components use to find each other.
#pragma once

namespace tr::tags {

inline constexpr const char* Player = "Player";          // the runner's root
inline constexpr const char* Hair = "Hair";              // the runner's hair segments
inline constexpr const char* RootHair = "RootHair";      // the hair chain's root
inline constexpr const char* GM = "GM";                  // the game manager
inline constexpr const char* CoinTarget = "CoinTarget";  // the coin counter
inline constexpr const char* MainCamera = "MainCamera";
inline constexpr const char* Coin = "Coin";  // coins on their way to the counter
inline constexpr const char* afrobossroot = "afrobossroot";
inline constexpr const char* stickman = "stickman";
inline constexpr const char* hairsegment = "hairsegment";  // loose cut-off hair pieces

}  // namespace tr::tags

namespace tr {

// Knocked-down characters move their ragdoll bodies here; the conveyor pushes bodies on it.
inline constexpr int kLooseBodyLayer = 11;

}  // namespace tr
