// The ways into the game from the command line: the title (scene 0), a named scene, or a level
// (the game scene at that level). main() opens one before the first frame. Every way passes
// through scene 0, so what it keeps on load (the SDK bootstrap that pauses a hidden game) is
// there just as after the title's start button.
#pragma once

#include <string>
#include <vector>

namespace tr {

class Engine;
struct CommandLine;

// The scene the command line opens: --scene NAME, else the game scene (index 1) for --level N,
// else scene 0. Empty when the build list has no such scene.
std::string entry_scene(const CommandLine& options, const std::vector<std::string>& build_list);

// Stores --level's number as the level to play, then opens entry_scene through scene 0 without
// showing scene 0. False (with the faults logged) when a scene cannot be loaded.
bool open_entry(Engine& engine, const CommandLine& options);

}  // namespace tr
