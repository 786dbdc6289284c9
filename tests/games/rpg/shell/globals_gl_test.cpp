// Bramblet's global object over the game's built data, in a real window: every file of the
// global resource set loads through the game's own resource code (a missing or broken file fails
// the test with the loader's message naming it), the fire frames are blurred and rebuilt after a
// lost device, every move's sound is among the loaded effects, the inline glyphs and configuration
// keys are registered and removed again, the on-screen controller layout, and a new game's party.
#include "rpg/battle/move_table.h"
#include "rpg/shell/globals.h"
#include "rpg/shell/instance.h"
#include "rpg/shell/object_interface.h"

#include "games/rpg/bramblet_suite.h"

#include "audio/mml.h"
#include "content/sprite.h"
#include "content/ttf.h"
#include "core/error.h"
#include "core/json.h"
#include "plinth/plinth.h"
#include "gfx/image.h"
#include "rpg_framework/frame.h"


#include <gtest/gtest.h>

#include <memory>

using namespace bramblet;

namespace {

// Bramblet's test engine, with the game's own global object made afresh for each test.
class Global_Object : public bramblet_test::Bramblet_Suite {
protected:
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
	for (size_t k = 0; k < 3; k++) {
		ASSERT_NE(g.fire_sprites[k], nullptr);
		EXPECT_EQ(int(g.blurred_fire[k].size()), g.fire_sprites[k]->get_num_frames()) << "one blurred copy a frame";
	}

	EXPECT_EQ(g.sound_names.size(), 63u) << "53 effects and 10 samples";
	for (const std::string &name : g.sound_names) {
		EXPECT_NE(g.sound(name), nullptr) << name;
	}
	EXPECT_EQ(g.sound("error"), g.error_sfx);
	EXPECT_NE(g.credits_music, nullptr);
	ASSERT_GE(g.item_sounds.size(), 16u);
	for (int id = 0; id < 16; id++) {
		const bool has = id != 0 && id != 5 && id != 7 && id != 13;
		EXPECT_EQ(g.item_sounds[id] != nullptr, has) << "item " << id;
	}

	ASSERT_EQ(g.random_table.size(), 2000u);
	EXPECT_EQ(g.random_table, make_random_table(2000, 999999999));
	EXPECT_EQ(g.start_positions, (std::vector<zin::util::Point<int>>{{14, 11}}));
	EXPECT_EQ(g.start_directions, (std::vector<trestle::Direction>{trestle::DIR_W}));
	EXPECT_EQ(g.extra_names, (std::vector<std::string>{"pleasant"}));
	EXPECT_NE(dynamic_cast<Object_Interface *>(g.object_interface), nullptr);
	EXPECT_EQ(g.save_slot, -1);
	EXPECT_FALSE(g.autosave_loaded);
}

TEST_F(Global_Object, EveryMoveSoundIsAmongTheLoadedEffects)
{
	for (const std::string &move : get_combo_names()) {
		EXPECT_NE(get_combo_sfx(get_combo_action_key(move), globals->named_sounds), nullptr) << move;
	}
}

TEST_F(Global_Object, InlineGlyphsDrawTheArrowsAndButtons)
{
	// "@00" is drawn as the left arrow picture: the text is as wide as the picture.
	zin::gfx::Font *font = zin::plinth::font;
	ASSERT_NE(font, nullptr);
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
	trestle::globals = globals = nullptr;
	EXPECT_EQ(config("trestle>globals>max_battle_steps"), nullptr);
	EXPECT_EQ(config("trestle>globals>min_battle_steps"), nullptr);

	// A value already in the configuration is kept.
	int stored = 0;
	zin::plinth::plinth_json->get_root()->add_nested_int("trestle>globals>min_battle_steps", &stored, 7);
	zin::plinth::plinth_json->get_root()->find("trestle>globals>min_battle_steps")->set_type(zin::util::JSON::Node::TYPE_NONE);
	globals = bramblet_test::make_test_globals();
	trestle::globals = globals;
	EXPECT_EQ(globals->min_battle_steps, 7);
}

TEST_F(Global_Object, BlurredFireIsRebuiltAfterALostDevice)
{
	globals->lost_device();
	for (const auto &frames : globals->blurred_fire) {
		EXPECT_TRUE(frames.empty());
	}
	globals->found_device();
	for (size_t k = 0; k < 3; k++) {
		EXPECT_EQ(int(globals->blurred_fire[k].size()), globals->fire_sprites[k]->get_num_frames());
		for (zin::gfx::Image *frame : globals->blurred_fire[k]) {
			EXPECT_GE(frame->size.w, globals->fire_sprites[k]->get_image(0)->size.w);
		}
	}
}

TEST_F(Global_Object, OnscreenControllerLayout)
{
	if (globals->dpad_sprite == nullptr) {
		GTEST_SKIP() << "no pad sprite in the data";
	}
	const int m = zin::plinth::tile_size / 2;
	const auto none = globals->get_onscreen_button_position(trestle::ONSCREEN_NONE);
	EXPECT_EQ(none, zin::util::Point<int>(0, 0));
	const auto up = globals->get_onscreen_button_position(trestle::ONSCREEN_UP);
	const auto left = globals->get_onscreen_button_position(trestle::ONSCREEN_LEFT);
	const auto down = globals->get_onscreen_button_position(trestle::ONSCREEN_DOWN);
	EXPECT_EQ(left.x, m);
	EXPECT_EQ(up.x, down.x);
	EXPECT_LT(up.y, left.y);
	EXPECT_LT(left.y, down.y);
	const auto b1 = globals->get_onscreen_button_position(trestle::ONSCREEN_B1);
	const auto b2 = globals->get_onscreen_button_position(trestle::ONSCREEN_B2);
	const auto b3 = globals->get_onscreen_button_position(trestle::ONSCREEN_B3);
	const auto b4 = globals->get_onscreen_button_position(trestle::ONSCREEN_B4);
	EXPECT_EQ(b1.x, b4.x);
	EXPECT_EQ(b2.y, b3.y);
	EXPECT_LT(b3.x, b1.x);
	EXPECT_LT(b1.x, b2.x);
	EXPECT_GT(b1.y, b4.y);
	EXPECT_GT(b1.x, zin::plinth::screen_size.w / 2) << "the buttons sit on the right";
}

TEST_F(Global_Object, NewGameParty)
{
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
	const std::string text = "{" + game->save() + "}";
	SDL_RWops *stream = SDL_RWFromConstMem(text.data(), int(text.size()));
	zin::util::JSON doc(stream);
	SDL_RWclose(stream);
	globals->instance = nullptr;
	delete game;
	game = new Globals::Instance(doc.get_root());
	globals->instance = game;
	ASSERT_EQ(game->players.size(), 1u);
	EXPECT_NE(game->players[0].sprite, nullptr) << "the saved sprite is loaded again";
	EXPECT_EQ(game->inventory.get_all()[0].quantity, 2);
	EXPECT_EQ(game->inventory.get_all()[0].name, globals->translate(14));
	EXPECT_EQ(game->inventory.get_all()[0].value, 5);
}
