// What the move detector and a performed move need from the running game, for the screens that
// take moves outside the battle's own code: the detector's services over the framework's bindings,
// the running game's difficulty and the global object's stick reading; and a move's screen shake
// started in, or cancelled across, a game mode.
#pragma once

#include "rpg/battle/combo_detector.h"

#include <string>

namespace trestle {
class Game;
}

namespace bramblet {

// The detector's questions answered by the framework globals and the running game: difficulty 0
// while no Bramblet game runs, the bindings of the globals (all 0 without them), and no stick
// direction without the global object.
class Game_Move_Services : public Combo_Detector_Services {
public:
	int get_difficulty() override;
	Move_Bindings get_bindings() override;
	void get_joy_xy(Lattice_Event *event, float previous_x, float previous_y, int *x, int *y) override;
};

// Starts the screen shake of the move with action key `key` in `mode`, after the move's delay on
// the game clock. Nothing for a move without a shake, an unlisted key or a null mode.
void start_move_shake(trestle::Game *mode, const std::string &key);
// Cancels every screen shake waiting or running in `mode` and stops the shake on screen. The
// mode may be null.
void cancel_all_screen_shake(trestle::Game *mode);

} // namespace bramblet
