// Bramblet's global object over the game's built data, in a real window: every file of the
// global resource set loads through the game's own resource code (a missing or broken file fails
// the test with the loader's message naming it), the fire frames are blurred and rebuilt after a
// lost device, every move's sound is among the loaded effects, the inline glyphs and configuration
// keys are registered and removed again, the random table, the on-screen controller layout, a
// stick's four-way direction, and a new game's party.
#include "rpg/battle/move_table.h"
#include "rpg/shell/globals.h"
#include "rpg/shell/instance.h"
#include "rpg/shell/object_interface.h"

#include "games/rpg/support/shell/bramblet_suite.h"

#include "audio/mml.h"
#include "content/sprite.h"
#include "content/ttf.h"
#include "core/error.h"
#include "core/json.h"
#include "plinth/plinth.h"
#include "gfx/image.h"
#include "rpg_framework/frame.h"
#include "rpg_framework/onscreen_controller.h"
#include "support/controller.h"
#include "support/test_env.h"


#include <gtest/gtest.h>

#include <memory>

using namespace bramblet;

namespace {

// The apple's name in the game's texts.
constexpr int text_apple = 14;

// Bramblet's test engine, with the game's own global object made afresh for each test.
class Global_Object : public bramblet_test::Bramblet_Suite {
protected:
	// The key is a path of nested names joined by '>'. A key that is not registered gives null,
	// which the removal checks below depend on.
	static zin::util::JSON::Node *config(const std::string &key)
	{
		return zin::plinth::plinth_json->get_root()->find(key);
	}
};

} // namespace

TEST_F(Global_Object, LoadsTheWholeResourceSet)
{
	Globals &g = *globals;
	for (zin::gfx::Shader *s : {g.alpha_shader, g.blur_shader, g.blur_banded_shader, g.solid_colour_shader,
			 g.heat_wave_shader, g.alpha_test_shader}) {
		EXPECT_NE(s, nullptr);
	}
	// The fonts are used right below, so a null must end the test here instead of crashing it; the
	// shaders above are only compared with null, so EXPECT is enough for them.
	ASSERT_NE(g.bold_font, nullptr);
	ASSERT_NE(g.multi_font, nullptr);
	EXPECT_GT(g.bold_font->get_text_width("Bramblet", true, true), 0);
	EXPECT_LE(g.bold_font->get_height(), 9);

	for (zin::gfx::Image *image : {g.up_arrow, g.down_arrow, g.nomore, g.speech_window, g.message_window,
			 g.gui_window, g.battle_window, g.menu_window, g.shop_window, g.tip_window, g.tip_triangle, g.coin,
			 g.mini_frame, g.active_frame, g.yellow_frame, g.hourglass, g.ninja_star, g.random_axe, g.defend_image,
			 g.shadow_image, g.logo}) {
		ASSERT_NE(image, nullptr);
		EXPECT_GT(image->size.w, 0);
	}
	// Three rows of at most 28 pixels take up to 84 of the screen's 135 pixels of height.
	for (auto *image : g.profile_pics) {
		ASSERT_NE(image, nullptr);
		EXPECT_LE(image->size.h, 28) << "three party rows fit the screen";
	}
	for (auto *image : g.direction_arrows) {
		ASSERT_NE(image, nullptr);
		EXPECT_LE(image->size.w, 8);
	}
	for (auto *image : g.button_images) {
		ASSERT_NE(image, nullptr);
		EXPECT_LE(image->size.w, 8);
	}
	EXPECT_EQ(g.mini_pics.size(), 4u);

	for (zin::gfx::Sprite *s : {g.hit_sprite, g.coin_sprite, g.fast_sprite, g.dagger_sprite, g.multi_check_checked,
			 g.multi_check_unchecked, g.multi_check_unchecked_selected, g.multi_check_checked_selected, g.heal_sprite,
			 g.turn_arrow, g.water_ripple, g.water_ripple2, g.jellybean}) {
		ASSERT_NE(s, nullptr);
		EXPECT_GT(s->get_num_frames(), 0);
	}
	// The blurred copies run parallel to the sprite's frames, so both counts must agree for each
	// of the three fires.
	for (size_t k = 0; k < 3; k++) {
		ASSERT_NE(g.fire_sprites[k], nullptr);
		EXPECT_EQ(int(g.blurred_fire[k].size()), g.fire_sprites[k]->get_num_frames()) << "one blurred copy a frame";
	}

	EXPECT_EQ(g.sound_names.size(), 63u) << "53 effects and 10 samples";
	for (const std::string &name : g.sound_names) {
		EXPECT_NE(g.sound(name), nullptr) << name;
	}
	// Looking the effect up by name must give the very object error_sfx points to, not a second
	// copy.
	EXPECT_EQ(g.sound("error"), g.error_sfx);
	EXPECT_NE(g.credits_music, nullptr);
	// The table is indexed by item id. A null entry is a valid state: ids 0, 5, 7 and 13 have no
	// sound, and the loop insists that those are null as well as that the others are not.
	ASSERT_GE(g.item_sounds.size(), 16u);
	for (int id = 0; id < 16; id++) {
		const bool has = id != 0 && id != 5 && id != 7 && id != 13;
		EXPECT_EQ(g.item_sounds[id] != nullptr, has) << "item " << id;
	}

	ASSERT_EQ(g.random_table.size(), 2000u);
	EXPECT_EQ(g.random_table, make_random_table(2000, 999999999));
	// Drawn from the generator seeded with 0, so every run and every player gets the same table.
	EXPECT_EQ(g.random_table[0], 548813502);
	// Comparing with a second make_random_table call would still pass if the generator itself
	// changed, since both tables would change together. These fixed values from the start, middle
	// and end pin the sequence down.
	EXPECT_EQ(g.random_table[1], 592844616);
	EXPECT_EQ(g.random_table[2], 715189365);
	EXPECT_EQ(g.random_table[1000], 310380825);
	EXPECT_EQ(g.random_table[1999], 897955936);
	EXPECT_EQ(g.random_table_max, 999999999);
	EXPECT_EQ(g.start_positions, (std::vector<zin::util::Point<int>>{{14, 11}}));
	EXPECT_EQ(g.start_directions, (std::vector<trestle::Direction>{trestle::DIR_W}));
	EXPECT_EQ(g.extra_names, (std::vector<std::string>{"pleasant"}));
	// The cast gives null if the pointer holds some other kind of object interface, so this checks
	// that the game's own one was installed.
	EXPECT_NE(dynamic_cast<Object_Interface *>(g.object_interface), nullptr);
	EXPECT_EQ(g.save_slot, -1);
	EXPECT_FALSE(g.autosave_loaded);
}

TEST_F(Global_Object, EveryMoveSoundIsAmongTheLoadedEffects)
{
	// Follows the route from a move's name to its action key and on to the sound in named_sounds.
	// A move added to the table without a loaded sound fails here under its own name.
	for (const std::string &move : get_combo_names()) {
		EXPECT_NE(get_combo_sfx(get_combo_action_key(move), globals->named_sounds), nullptr) << move;
	}
}

TEST_F(Global_Object, InlineGlyphsDrawTheArrowsAndButtons)
{
	// "@00" is drawn as the left arrow picture: the text is as wide as the picture.
	zin::gfx::Font *font = zin::plinth::font;
	ASSERT_NE(font, nullptr);
	// Both fonts need the glyphs registered. Measured widths stand in for drawing: "@00" must be
	// as wide as the first direction arrow and "@F1" as wide as the second button picture.
	for (zin::gfx::Font *f : {font, static_cast<zin::gfx::Font *>(globals->bold_font)}) {
		EXPECT_EQ(f->get_text_width("@00", true, true), globals->direction_arrows[0]->size.w);
		EXPECT_EQ(f->get_text_width("@F1", true, true), globals->button_images[1]->size.w);
	}
}

TEST_F(Global_Object, ConfigurationKeysAreRegisteredAndRemoved)
{
	ASSERT_NE(config("trestle>globals>max_battle_steps"), nullptr);
	EXPECT_EQ(globals->max_battle_steps, 30);
	EXPECT_EQ(globals->min_battle_steps, 15);
	delete globals;
	// Both pointers named the object just deleted, so both are cleared before anything can reach
	// it through either of them.
	trestle::globals = globals = nullptr;
	EXPECT_EQ(config("trestle>globals>max_battle_steps"), nullptr);
	EXPECT_EQ(config("trestle>globals>min_battle_steps"), nullptr);

	// A value already in the configuration is kept.
	int stored = 0;
	zin::plinth::plinth_json->get_root()->add_nested_int("trestle>globals>min_battle_steps", &stored, 7);
	// The node is left holding 7 but with its type set to none before a new global object
	// registers the same key. That object must take over the 7 instead of its usual 15.
	zin::plinth::plinth_json->get_root()->find("trestle>globals>min_battle_steps")->set_type(zin::util::JSON::Node::TYPE_NONE);
	globals = bramblet_test::make_test_globals();
	// Puts the new object behind both pointers again, so the fixture has a live one when the test
	// ends.
	trestle::globals = globals;
	EXPECT_EQ(globals->min_battle_steps, 7);
}

TEST_F(Global_Object, BlurredFireIsRebuiltAfterALostDevice)
{
	// The order matters: the copies must be gone after the loss before found_device() fills the
	// lists again, otherwise the counts below could be met by the old images.
	globals->lost_device();
	for (const auto &frames : globals->blurred_fire) {
		EXPECT_TRUE(frames.empty());
	}
	globals->found_device();
	for (size_t k = 0; k < 3; k++) {
		EXPECT_EQ(int(globals->blurred_fire[k].size()), globals->fire_sprites[k]->get_num_frames());
		for (zin::gfx::Image *frame : globals->blurred_fire[k]) {
			// A blurred copy may be wider than its source but never narrower than the sprite's
			// first frame.
			EXPECT_GE(frame->size.w, globals->fire_sprites[k]->get_image(0)->size.w);
		}
	}
}

TEST_F(Global_Object, OnscreenControllerLayout)
{
	ASSERT_NE(globals->dpad_sprite, nullptr) << "the pad's sprite is part of the game's data";
	// On the 240 x 135 screen with 16-pixel tiles, half a tile (8) from the edges: the d-pad's
	// 48 x 48 image is a grid of 16-pixel cells, the buttons are 18 x 18, X = 240 - 8 - 2 x 18.
	ASSERT_EQ(zin::plinth::screen_size, zin::util::Size<int>(240, 135));
	// The expected positions follow from these sizes. The d-pad's top is 135 - 8 - 48 = 79, so its
	// up cell, one column in, is at (8 + 16, 79) = (24, 79). The lowest button is at y = 135 - 8 -
	// 18 = 109, and the right one at x = 196 + 18 = 214.
	ASSERT_EQ(zin::plinth::tile_size, 16);
	struct Case {
		trestle::Onscreen_Button button;
		zin::util::Point<int> at;
	};
	const Case cases[] = {
		{trestle::ONSCREEN_UP, {24, 79}},
		{trestle::ONSCREEN_RIGHT, {40, 95}},
		{trestle::ONSCREEN_DOWN, {24, 111}},
		{trestle::ONSCREEN_LEFT, {8, 95}},
		{trestle::ONSCREEN_B1, {196, 109}},
		{trestle::ONSCREEN_B2, {214, 91}},
		{trestle::ONSCREEN_B3, {178, 91}},
		{trestle::ONSCREEN_B4, {196, 73}},
		{trestle::ONSCREEN_NONE, {0, 0}},
		{trestle::Onscreen_Button(0), {0, 0}},
		{trestle::Onscreen_Button(10), {0, 0}},
	};
	// ONSCREEN_NONE and the raw values 0 and 10 must answer with the origin, so odd values are
	// part of what is checked.
	for (const Case &c : cases) {
		EXPECT_EQ(globals->get_onscreen_button_position(c.button), c.at) << "button " << int(c.button);
	}
}

TEST_F(Global_Object, AStickEventBecomesAFourWayDirection)
{
	ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
	const int index = test_support::attach_virtual_controller("Joy XY Pad");
	ASSERT_GE(index, 0) << SDL_GetError();
	SDL_Joystick *pad = SDL_JoystickOpen(index);
	ASSERT_NE(pad, nullptr) << SDL_GetError();
	// The event below carries the instance id, which SDL keeps apart from the device index used
	// for opening and detaching.
	const SDL_JoystickID id = SDL_JoystickInstanceID(pad);
	// Two thresholds give the stick some hold: a direction starts at 0.5 but lasts until 0.3. A
	// reading of 0.4 therefore gives nothing from rest, yet still counts as right when the
	// previous x was 1.
	const test_support::Scoped_Value<float> on(zin::plinth::joystick_activate_threshold, 0.5f);
	const test_support::Scoped_Value<float> off(zin::plinth::joystick_deactivate_threshold, 0.3f);

	struct Case {
		const char *what;
		int axis;             // of the event
		float value;
		float previous_x, previous_y;
		Sint16 other_raw;     // the controller's reading of the other axis
		bool onscreen;
		int x, y;
	};
	// A raw 29490 is about 0.9 of the full 32767, well past both thresholds, so those rows have
	// two axes pushed at once and expect no direction. In the rows with a small reading the other
	// axis reads 0, so the direction that is kept comes from the previous values.
	const Case cases[] = {
		{"pushed right, the other axis centred", 0, 0.8f, 0, 0, 0, false, 1, 0},
		{"pushed right while the stick is also down: nothing", 0, 0.8f, 0, 1, 29490, false, 0, 0},
		{"pushed left", 0, -0.8f, 0, 0, 0, false, -1, 0},
		{"a small sideways reading keeps the vertical direction", 0, 0.1f, 1, 1, 0, false, 0, 1},
		{"below the start threshold from rest", 0, 0.4f, 0, 0, 0, false, 0, 0},
		{"above the release threshold once held", 0, 0.4f, 1, 0, 0, false, 1, 0},
		{"pushed up", 1, -0.8f, 0, 0, 0, false, 0, -1},
		{"pushed down while the stick is also right: nothing", 1, 0.8f, 1, 0, 29490, false, 0, 0},
		{"a small vertical reading keeps the sideways direction", 1, 0.2f, -1, 0, 0, false, -1, 0},
		{"another axis counts as vertical", 3, 0.9f, 0, 0, 0, false, 0, 1},
		{"with the on-screen pad the other axis counts as centred", 0, 0.8f, 0, 0, 29490, true, 1, 0},
	};
	for (const Case &c : cases) {
		// Sets the axis the event does not speak of: axis 1 for an event on axis 0, axis 0 for the
		// others, axis 3 included. SDL shows the new value only after SDL_JoystickUpdate().
		SDL_JoystickSetVirtualAxis(pad, c.axis == 0 ? 1 : 0, c.other_raw);
		SDL_JoystickUpdate();
		trestle::enable_onscreen_controller(c.onscreen);
		for (int settle = 0; settle < 6; settle++) {
			trestle::is_onscreen_controller_enabled(); // a switch shows after five questions
		}
		Lattice_Event event{};
		event.type = EVENT_JOY_AXIS;
		event.joystick.id = id;
		event.joystick.button = -1;
		event.joystick.axis = c.axis;
		event.joystick.value = c.value;
		// 7 is never a valid answer, so an output left unwritten shows up as a failure instead of
		// passing for a 0.
		int x = 7, y = 7;
		globals->get_joy_xy(&event, c.previous_x, c.previous_y, &x, &y);
		EXPECT_EQ(x, c.x) << c.what;
		EXPECT_EQ(y, c.y) << c.what;
	}
	// The last row leaves the on-screen pad enabled, so it is switched off for whatever runs next.
	// The joystick is closed before the virtual device behind it is detached.
	trestle::enable_onscreen_controller(false);
	SDL_JoystickClose(pad);
	SDL_JoystickDetachVirtual(index);
}

TEST_F(Global_Object, NewGameParty)
{
	// A null document asks for a new game; further down the same constructor is given a saved one.
	auto *game = new Globals::Instance(nullptr);
	globals->instance = game;
	ASSERT_EQ(game->players.size(), 1u);
	const trestle::Player_Stats &p = game->players[0];
	EXPECT_EQ(p.base.get_name(), "Pleasant");
	EXPECT_NE(p.sprite, nullptr);
	EXPECT_EQ(p.level, 1);
	EXPECT_EQ(p.base.hp, 100);
	EXPECT_EQ(p.base.fixed.max_hp, 100);
	EXPECT_EQ(p.base.mp, 25);
	EXPECT_EQ(p.base.fixed.max_mp, 25);
	EXPECT_EQ(p.base.fixed.attack, 25);
	EXPECT_EQ(p.base.fixed.defence, 25);
	EXPECT_EQ(p.base.fixed.extra, std::vector<int>{25});
	EXPECT_TRUE(game->party_following_player);
	EXPECT_EQ(game->combos, (std::vector<std::vector<std::string>>{{"Punch"}, {"Kick"}}));
	for (int i = 0; i < Globals::Instance::NUM_MILESTONES; i++) {
		EXPECT_FALSE(game->is_milestone_complete(i));
	}
	EXPECT_EQ(game->get_version(), 3);
	// A saved inventory comes back named and priced by the game's catalogue.
	EXPECT_EQ(game->inventory.add(globals->object_interface->make_object(trestle::OBJECT_ITEM, 1, 2)), 2);
	// save() writes the members without the enclosing braces, so they are added here to make a
	// whole JSON document.
	const std::string text = "{" + game->save() + "}";
	// The stream reads straight from text's memory without copying it, so text has to outlive the
	// stream.
	SDL_RWops *stream = SDL_RWFromConstMem(text.data(), int(text.size()));
	zin::util::JSON doc(stream);
	SDL_RWclose(stream);
	// The pointer is cleared before the object is deleted, so the global object never refers to a
	// dead game. It also means that the saved game is read while no instance is set.
	globals->instance = nullptr;
	delete game;
	game = new Globals::Instance(doc.get_root());
	globals->instance = game;
	ASSERT_EQ(game->players.size(), 1u);
	EXPECT_NE(game->players[0].sprite, nullptr) << "the saved sprite is loaded again";
	EXPECT_EQ(game->inventory.get_all()[0].quantity, 2);
	// The name is compared with the translated text and the value with the catalogue's price, so
	// both must be right again after the round trip through the save.
	EXPECT_EQ(game->inventory.get_all()[0].name, globals->translate(text_apple));
	EXPECT_EQ(game->inventory.get_all()[0].value, 5);
}
