// The four tools: what each chops, costs and sounds like, and its button in the shop; the generator draws from it.
#pragma once

#include <array>
#include <cstddef>

namespace core {

enum class ToolSound { Saw, Axe };

struct Tool {
    const char *name; // what the player owns: GameState::CurrentTool
    int hit;          // taken off a tree's gauge at each blow
    int price;        // in mk, in the shop's hint and at the purchase
    ToolSound sound;
    const char *button; // the shop's button and its picture
};

// In the shop's order, left to right; a blow looks the tool up by name, first match first.
inline constexpr std::array<Tool, 4> kTools{{
    {"Perussaha", 3, 400, ToolSound::Saw, "ExplorerButton7"},
    {"Peruskirves", 4, 500, ToolSound::Axe, "ExplorerButton4"},
    {"Iso saha", 5, 600, ToolSound::Saw, "ExplorerButton8"},
    {"Iso kirves", 6, 700, ToolSound::Axe, "ExplorerButton5"},
}};

// The rows by name, for the shop's handlers and a new game's tool.
enum class ToolRow : std::size_t { Perussaha, Peruskirves, IsoSaha, IsoKirves };

constexpr const Tool &tool(ToolRow row) { return kTools[static_cast<std::size_t>(row)]; }

} // namespace core
