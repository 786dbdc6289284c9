// The script of the last hall, "end" (end_area.cpp): its music and many animated tiles, the big
// tuna and Jellybean waiting on the altar, and the ending in three parts. On the first arrival the
// party meets tok the merchant, Tik and the master, who gives every member a belt and leaves (an
// autosave follows); tok sells his goods from then on; when the lead first reaches row 19 the
// confrontation plays and the last battle starts. The won battle's aftermath (rpg/play) ends with
// the `credits` callback (scene_callbacks.h), which shows the credits and ends the game. Exit south
// to the third cave's lair. Main thread only.
#pragma once

#include "rpg/shell/area_hooks.h"
#include "rpg/shell/milestones.h"

namespace bramblet {

// The row whose any tile starts the confrontation for the lead.
constexpr int end_confrontation_row = 19;

class Area_Hooks_End : public Area_Hooks {
public:
	// The base, then the exit.
	explicit Area_Hooks_End(trestle::Area *area);

	// Plays the hall's music; unless restored from a save, places the big tuna and Jellybean (once).
	bool start(bool new_game, bool was_loaded, std::string saved_text) override;
	// The arrival scene on the first entry (`milestone_end_arrival`; the presses it holds keep the base's
	// entry from autosaving before the meeting), then the base's entry.
	void started() override;
	// The base's change of area; otherwise the confrontation, for the lead on its row, once.
	bool on_tile(trestle::Map_Entity *entity) override;
	// tok opens his shop; never claims the activation.
	bool activate(trestle::Map_Entity *activator, trestle::Map_Entity *target) override;
	bool has_battles() override { return false; }
	void set_animated_tiles() override;
};

} // namespace bramblet
