// `Practice_Menu_GUI`, the pause-menu page on which a party member's moves are tried out without a
// battle. It lists the member's learned moves with their magic-point costs and one last row for
// free practice. Activating a move row practises that move: the overlay shows its presses and
// lights those entered correctly. The last row practises everything at once: each recognised move
// is named, and one hidden extra sequence is recognised too. A recognised move plays the member's
// attack animation, its sound and its screen shake; a wrong press plays the error sound, at most
// once per 500 ms. The cancel binding (also pressed by the page itself when the player's input
// devices change) ends practising. While practising, only the move detector hears the input: the
// list, the member switch, the back and the menu bindings wait, the quit question and the system
// back key are turned into the cancel binding, and the global object lets the member move.
#pragma once

#include "rpg/screens/menu_screens.h"
#include "rpg/screens/move_services.h"

#include <memory>
#include <string>
#include <vector>

class Widget_Quantity_List;

namespace zin::audio {
class Sound;
}
namespace zin::gfx {
class Sprite;
}

namespace bramblet {

class Practice_Menu_GUI : public Multiplayer_Menu_GUI {
public:
	// The list of the first member's moves, and a first text for the hidden sequence.
	Practice_Menu_GUI();
	// Destroyed while practising (the program ending): the framework's flags, the engine's
	// direction input and the on-screen controller are put back as ending practice puts them.
	~Practice_Menu_GUI() override;

	// Dropped while transitioning. While practising: with a controller connected a key without a
	// display name is dropped; the cancel binding ends practice; everything else goes to the
	// detector and is judged at once. Otherwise the page's base handling, then the back binding
	// returns to the main menu with its practice button focused.
	void handle_event(Lattice_Event *event) override;
	// Starts practising the activated row; while practising, watches the input situation and
	// judges the detector.
	void update() override;
	// The page, then while practising the overlay (practice_overlay.cpp).
	void draw() override;
	void resize(zin::util::Size<int> new_size) override;
	// The member's learned moves (translated names, costs) and the free-practice row; row 0
	// selected.
	void set_text() override;
	// The next member (with more than one), then the list scrolls to its top.
	void switch_chars() override;

	// Picks one of the four answers to the hidden sequence at random.
	void get_konami();
	bool is_practicing() const { return practicing; }

	// For the overlay and for tests.
	Widget_Quantity_List *get_list() const { return list; }
	const std::vector<std::vector<Combo_Event>> &get_sequences() const { return sequences; }
	const std::vector<std::string> &get_move_names() const { return move_names; }
	Combo_Detector *get_detector() const { return detector.get(); }
	int get_result() const { return result; }
	uint32_t get_success_until() const { return success_until; }
	uint32_t get_start_time() const { return start_time; }
	const std::string &get_konami_text() const { return konami_text; }

protected:
	void back() override;

private:
	// The learned moves of the member shown, in learning order; empty without a Bramblet game.
	std::vector<std::string> learned_moves() const;
	zin::gfx::Sprite *member_sprite() const;
	void start_practice(int row);
	void end_practice();
	// What ending practice and the destructor both put back.
	void restore_input();
	// Judges the detector after a check: from `update` (variant A) a wrong press cuts off the
	// error sound already playing before it may start again; from an event it plays on.
	void judge(bool from_update);
	// Pushes the cancel key's press while the input situation differs from practice's start.
	void watch_input();
	void draw_overlay();
	void draw_sequence(int row_y, uint32_t now);

	Lattice_Widget *container;
	Widget_Quantity_List *list;
	bool practicing = false;
	std::vector<std::vector<Combo_Event>> sequences;
	std::vector<std::string> move_names;
	Game_Move_Services services;
	std::unique_ptr<Combo_Detector> detector;
	uint32_t start_time = 0;
	uint32_t success_until = 0;
	int result = -1;
	std::string konami_text;
	std::string saved_animation;
	bool saved_onscreen_controller = false;
	bool touch_only = false;
	zin::audio::Sound *move_sound = nullptr;
};

// The end callback of a success animation: the sprite (the datum) stands facing west again.
void practice_sprite_callback(void *sprite);

// Whether a practice page on the screen stack is practising (null entries skipped).
bool practice_in_progress();

} // namespace bramblet
