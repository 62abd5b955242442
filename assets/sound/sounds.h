// The game's five sounds, synthesised from noise, oscillators, envelopes and filters.
#pragma once

#include <string>
#include <vector>

namespace sounds {

struct Sound {
    std::string file;
    std::vector<double> samples; // mono at dsp::kRate, already at its playing level
};

std::vector<double> saw();     // one saw stroke, push and pull
std::vector<double> axe();     // an axe blow into wood
std::vector<double> shotgun(); // a shot and its echo from the forest
std::vector<double> bird();    // a songbird's phrase
std::vector<double> crow();    // three caws

// All five with their file names, levelled against each other and against the music.
std::vector<Sound> all();

} // namespace sounds
