// The framework's global object on a running engine: the configuration keys it adds and removes,
// its default bindings and standard resources, the noise image, translations, and the mini pause
// with the game clock under an injected clock.
#include "trestle_fixture.h"

#include "audio/audio.h"
#include "audio/mml.h"
#include "content/sprite.h"
#include "core/error.h"
#include "core/json.h"
#include "core/random.h"
#include "gfx/image.h"
#include "gui/input.h"
#include "rpg_framework/object.h"
#include "rpg_framework/stats.h"

#include <functional>

using namespace trestle_test;
using trestle::Globals;

namespace {

// Every value below a node (empty hashes left behind are not values), as full paths.
void collect_leaves(zin::util::JSON::Node *node, const std::string &path, std::vector<std::string> &out)
{
	if (node->children.empty()) {
		if (node->value != "[hash]") {
			out.push_back(path);
		}
		return;
	}
	for (zin::util::JSON::Node *child : node->children) {
		// Paths grow from the name the caller passes in, so max_gold is listed as
		// "trestle>globals>max_gold".
		collect_leaves(child, path + ">" + child->key, out);
	}
}

// Gives an empty list both when the framework's node is gone and when only empty hashes remain
// below it, so callers need not tell the two apart.
std::vector<std::string> framework_keys()
{
	std::vector<std::string> out;
	if (zin::util::JSON::Node *node = zin::plinth::plinth_json->get_root()->find("trestle>globals")) {
		collect_leaves(node, "trestle>globals", out);
	}
	return out;
}

class Globals_Test : public Framework_Suite {
protected:
	Fake_Clock clock;
};

TEST_F(Globals_Test, ConstructionAddsExactlyItsKeysAndDestructionRemovesExactlyThose)
{
	// The suite has already made a global object; it has to go first, so that the configuration
	// holds none of the framework's keys when the test begins.
	delete trestle::globals;
	trestle::globals = nullptr;
	zin::util::JSON::Node *root = zin::plinth::plinth_json->get_root();
	ASSERT_TRUE(framework_keys().empty());
	// A value already in the configuration wins over the default.
	root->add_nested("trestle>globals>max_gold", new zin::util::JSON::Node("max_gold", "500"));

	auto *made = new Test_Globals();
	trestle::globals = globals = made;
	const std::vector<std::string> keys = framework_keys();
	// Five plain values and eleven colours of four components each, 49 keys in all. The max_gold
	// put in beforehand is one of the five and is not added twice.
	EXPECT_EQ(keys.size(), 5u + 11u * 4u);
	EXPECT_EQ(made->max_gold, 500);
	EXPECT_EQ(made->gameover_timeout, 10000);
	EXPECT_EQ(made->gameover_fade_time, 2500);
	EXPECT_DOUBLE_EQ(made->onscreen_controls_alpha, 0.333);
	EXPECT_EQ(made->no_red_triangle, !zin::input::system_has_touchscreen());
	// SDL_Color is a plain C struct without an equality operator, so the components are compared
	// one by one.
	auto same = [](SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
	EXPECT_TRUE(same(made->red_triangle_colour, zin::plinth::palette[13]));
	EXPECT_TRUE(same(made->enemy_death_tint, zin::plinth::palette[0]));
	EXPECT_TRUE(same(made->poison_attack_colour, zin::plinth::palette[21]));
	EXPECT_TRUE(same(made->helpful_attack_colour, zin::plinth::palette[5]));
	EXPECT_TRUE(same(made->regular_attack_colour, zin::plinth::white));
	EXPECT_TRUE(same(made->strong_attack_shadow, zin::plinth::black));
	EXPECT_NE(root->find("trestle>globals>colours>gameover_fade_colour.a"), nullptr);

	// The keys are bound to the object: editing the configuration edits the fields.
	root->find("trestle>globals>gameover_timeout")->set_int(1234);
	EXPECT_EQ(made->gameover_timeout, 1234);

	// The game registers keys of its own under the same prefix; they stay the game's.
	int steps = 15;
	// The node is tied to a local variable here, standing for a value that belongs to the game and
	// not to the global object.
	made->min_battle_steps = root->get_nested_int("trestle>globals>min_battle_steps", &steps, 15, true, false);
	delete made;
	trestle::globals = globals = nullptr;
	// The destructor also takes away max_gold, although the test put it there before the object
	// existed: what counts is that the key is one of the framework's own.
	EXPECT_EQ(framework_keys(), (std::vector<std::string>{"trestle>globals>min_battle_steps"}));
	// This key refers to the local variable above, so it must leave the configuration before the
	// test returns.
	zin::plinth::plinth_json->remove("trestle>globals>min_battle_steps", true);

	// Without a touch screen the red triangle is off by default; with one it is on.
	zin::input::internal::override_machine(true, std::nullopt);
	// The object is made while the override is in force, because the default is worked out at
	// construction.
	trestle::globals = globals = new Test_Globals();
	EXPECT_FALSE(globals->no_red_triangle);
	// The override outlives the object, so it is lifted here to give later tests the machine's
	// real answer.
	zin::input::internal::override_machine(std::nullopt, std::nullopt);
}

TEST_F(Globals_Test, DefaultBindingsAndFlags)
{
	const int keys[] = {globals->key_action, globals->key_b1, globals->key_b2, globals->key_b3, globals->key_b4,
		globals->key_back, globals->key_pause, globals->key_menu, globals->key_switch, globals->key_cancel,
		globals->key_confirm, globals->key_l, globals->key_r, globals->key_u, globals->key_d};
	// Keys and expected codes pair up by position, so a binding added to one list needs its code
	// at the same place in the other. Back, pause and cancel share code 27.
	const int want_keys[] = {13, 115, 100, 97, 119, 27, 27, 9, 44, 27, 32, 1073741904, 1073741903, 1073741906, 1073741905};
	for (size_t i = 0; i < std::size(keys); i++) {
		EXPECT_EQ(keys[i], want_keys[i]) << "key binding " << i;
	}
	const int buttons[] = {globals->joy_action, globals->joy_b1, globals->joy_b2, globals->joy_b3, globals->joy_b4,
		globals->joy_back, globals->joy_pause, globals->joy_menu, globals->joy_switch, globals->joy_cancel,
		globals->joy_confirm};
	// Some buttons serve two bindings: 0 is action and b1, 1 is b2 and back, 2 is b3 and confirm.
	// Unlike on the keyboard, back and cancel differ here, 1 against 9.
	const int want_buttons[] = {0, 0, 1, 2, 3, 1, 6, 4, 10, 9, 2};
	for (size_t i = 0; i < std::size(buttons); i++) {
		EXPECT_EQ(buttons[i], want_buttons[i]) << "controller binding " << i;
	}
	EXPECT_EQ(globals->language, "English");
	EXPECT_FALSE(globals->quit_requested);
	EXPECT_TRUE(globals->pause_key_enabled);
	EXPECT_FALSE(globals->back_is_cancel);
	EXPECT_FALSE(globals->binding_keys);
	EXPECT_TRUE(globals->rumble_enabled);
	EXPECT_FALSE(globals->use_onscreen_controller);
}

TEST_F(Globals_Test, StandardResourcesAreLoaded)
{
	for (zin::gfx::Sprite *sprite : {globals->poison_sprite, globals->dpad_sprite, globals->cursor_sprite,
		     globals->red_triangle_sprite, globals->red_x_sprite, globals->water_ripple_sprite}) {
		ASSERT_NE(sprite, nullptr);
	}
	EXPECT_NE(globals->enemy_die_shader, nullptr);
	EXPECT_NE(globals->pixelate_shader, nullptr);
	// The pixelate shader borrows the default vertex shader, while the enemy death shader has its
	// own. The ownership flags must match this, or deleting the pixelate shader would take the
	// shared one with it.
	EXPECT_EQ(globals->pixelate_shader->opengl_vertex, globals->opengl_default_vertex_shader);
	EXPECT_TRUE(globals->enemy_die_shader->owns_vertex);
	EXPECT_FALSE(globals->pixelate_shader->owns_vertex);
	for (zin::audio::MML *sound : {globals->chest_sfx, globals->battle_start_sfx, globals->hit_sfx,
		     globals->enemy_die_sfx, globals->boss_die_sfx, globals->enemy_attack_sfx, globals->poison_sfx,
		     globals->levelup_sfx, globals->button_sfx, globals->gameover_music}) {
		ASSERT_NE(sound, nullptr);
		// A sound without tracks would exist but have nothing to play, so a pointer that is not
		// null is not enough.
		EXPECT_FALSE(sound->get_tracks().empty()) << sound->get_name();
	}
	EXPECT_FALSE(globals->button_sfx->get_pause_with_sfx());
	EXPECT_TRUE(globals->chest_sfx->get_pause_with_sfx());
	ASSERT_NE(globals->work_image, nullptr);
	EXPECT_EQ(globals->work_image->size, zin::plinth::real_screen_size);
	ASSERT_NE(globals->noise_image, nullptr);
	EXPECT_EQ(globals->noise_image->size, zin::util::Size<int>(256, 256));
}

TEST_F(Globals_Test, TheGameCataloguesAndSoundsAreDeletedWithTheGlobalObject)
{
	// Static because a local class cannot use an ordinary local variable of the function around
	// it.
	static int deleted = 0;
	struct Catalogue : trestle::Object_Interface {
		~Catalogue() override { deleted++; }
	};
	struct Ranks : trestle::Spell_Interface {
		~Ranks() override { deleted++; }
		int get_rank(const std::string &) override { return 0; }
	};
	globals->object_interface = new Catalogue();
	globals->spell_interface = new Ranks();
	globals->item_sounds.push_back(new zin::audio::MML("sfx/chest.mml"));
	globals->named_sounds["hit"] = new zin::audio::MML("sfx/hit.mml");
	globals->instance = new Test_Instance();
	delete trestle::globals;
	// A new object takes the old one's place in both pointers, the framework's and the suite's, so
	// that neither is left pointing at freed memory.
	trestle::globals = globals = new Test_Globals();
	// One destructor call for each of the two catalogues; a catalogue deleted twice would push the
	// count higher.
	EXPECT_EQ(deleted, 2);
}

TEST_F(Globals_Test, TheNoiseIsTheSameOnEveryRunAndTheRandomNumbersStayWhereTheyWere)
{
	std::vector<unsigned char> expected(256 * 256 * 4);
	zin::util::Random from_zero(0);
	// The expected bytes come from a separate generator seeded with 0, one draw from 0 to 255 per
	// byte, in order. A change to the seed, the range or the order of the draws in the framework
	// would fail the comparison.
	for (unsigned char &b : expected) {
		b = static_cast<unsigned char>(from_zero.rand(0, 255));
	}
	// Seeding the engine's generator with 5 makes its next number predictable, and a private
	// generator with the same seed works that number out without using it up.
	zin::util::srand(5);
	const uint32_t next = zin::util::Random(5).rand();
	EXPECT_TRUE(std::equal(expected.begin(), expected.end(), globals->noise_data));

	// The image does not own the bytes: a device loss and recovery reuse them, and the object
	// frees them once.
	delete trestle::globals;
	auto *other = new Test_Globals();
	trestle::globals = globals = other;
	// The object was built again after the seeding, so a single draw it took from the engine's
	// generator would make this a later number.
	EXPECT_EQ(zin::util::rand(), next) << "the noise was drawn without moving the engine's generator";
	unsigned char *bytes = other->noise_data;
	// Losing the device drops both images but keeps the noise bytes; the same address after
	// recovery shows that they were neither made anew nor copied.
	other->lost_device();
	EXPECT_EQ(other->noise_image, nullptr);
	EXPECT_EQ(other->work_image, nullptr);
	other->found_device();
	EXPECT_EQ(other->noise_data, bytes);
	ASSERT_NE(other->noise_image, nullptr);
	ASSERT_NE(other->work_image, nullptr);
	EXPECT_TRUE(std::equal(expected.begin(), expected.end(), other->noise_data));
}

TEST_F(Globals_Test, TheClockFollowsTheEngineUntilAGameRunsAndStandsStillInAMiniPause)
{
	Fake_Clock::now = 5000;
	// Without a running game there is nothing to subtract, so the game clock equals the engine's.
	EXPECT_EQ(Globals::get_ticks(), 5000u);
	globals->mini_pause(false, false);
	EXPECT_FALSE(trestle::mini_paused) << "no mini pause without a running game";
	EXPECT_TRUE(globals->questions.empty());

	globals->instance = new Test_Instance();
	EXPECT_EQ(Globals::get_ticks(), 5000u);
	Fake_Clock::now = 6000;
	// A mini pause turns this flag on for its own menu and puts the old value back when it is
	// cancelled, so the value is noted before opening.
	const bool converting = zin::plinth::convert_directions_to_focus_events;
	globals->mini_pause(false, false);
	ASSERT_TRUE(Globals::is_mini_paused());
	EXPECT_EQ(globals->questions, (std::vector<std::string>{"Quit to the title screen?"}));
	EXPECT_TRUE(globals->question_escape_cancels);
	EXPECT_FALSE(globals->question_first_selected);
	EXPECT_TRUE(zin::plinth::convert_directions_to_focus_events);
	EXPECT_TRUE(zin::audio::internal::sfx_paused());
	Fake_Clock::now = 9000;
	// The engine's clock has moved on 3000 ms, but the game clock stays at the moment the pause
	// opened.
	EXPECT_EQ(Globals::get_ticks(), 6000u);
	globals->mini_pause(false, false);
	EXPECT_EQ(globals->questions.size(), 1u) << "already open";

	globals->answer(false, true); // cancelled
	EXPECT_FALSE(Globals::is_mini_paused());
	EXPECT_FALSE(zin::audio::internal::sfx_paused());
	EXPECT_EQ(zin::plinth::convert_directions_to_focus_events, converting);
	// On closing, the 3000 ms spent in the pause become the distance between the clocks: 9000 -
	// 3000 is 6000, so game time goes on without a jump.
	EXPECT_EQ(Globals::get_ticks(), 6000u);
	Fake_Clock::now = 10000;
	EXPECT_EQ(Globals::get_ticks(), 7000u) << "3000 ms behind the engine's clock";

	// The next one may open 100 ms after the last ended.
	Fake_Clock::now = 9099;
	// The last pause ended at 9000, so 9099 is one millisecond too early and the call is ignored;
	// 9100 is the first moment that works.
	globals->mini_pause(false, false);
	EXPECT_FALSE(trestle::mini_paused);
	Fake_Clock::now = 9100;
	globals->mini_pause(true, false);
	EXPECT_TRUE(trestle::mini_paused);
	EXPECT_EQ(globals->notices.back(), "The controller was disconnected. Connect it again to go on.");
	globals->answer(false, false);

	// A new game starts the clock afresh.
	delete globals->instance;
	globals->instance = new Test_Instance();
	Fake_Clock::now = 20000;
	// Had the distance of 3000 ms been carried over from the old game, this would read 17000.
	EXPECT_EQ(Globals::get_ticks(), 20000u);
}

TEST_F(Globals_Test, YesQuitsToTheTitleAndLeavesDirectionsAsFocusEvents)
{
	globals->instance = new Test_Instance();
	globals->area_game = new Rec_Area("area", log);
	globals->menu_game = new Rec_Mode<>("menu", log);
	zin::plinth::guis.push_back(new Test_Screen("screen", &log));
	// Starting from false shows that quitting sets the flag: merely restoring the value from
	// before the pause would leave it false.
	zin::plinth::convert_directions_to_focus_events = false;
	Fake_Clock::now = 30000;
	globals->mini_pause(false, false);
	globals->answer(true, false);
	EXPECT_EQ(globals->area_game, nullptr);
	EXPECT_EQ(globals->menu_game, nullptr);
	// The area and the menu are gone at once, but the screen is only told to leave and is still in
	// the list while its transition runs.
	EXPECT_TRUE(zin::plinth::guis.back()->is_transitioning_out());
	EXPECT_TRUE(zin::plinth::convert_directions_to_focus_events);
	EXPECT_FALSE(Globals::is_mini_paused());
	EXPECT_NE(globals->instance, nullptr) << "the main loop deletes the running game once nothing runs";
}

TEST_F(Globals_Test, ANoticeOpensWithItsOwnText)
{
	globals->instance = new Test_Instance();
	Fake_Clock::now = 40000;
	globals->mini_pause(false, true);
	ASSERT_EQ(globals->notices.size(), 1u);
	EXPECT_EQ(globals->notices[0], "Sneak attack! The enemies came from behind, so left and right are swapped in your moves.");
	EXPECT_TRUE(globals->questions.empty());
	// A notice's record starts with zero bytes: it never quits.
	globals->area_game = new Rec_Area("area", log);
	struct {
		void *data;
	} record{nullptr};
	// Called directly, as if the notice had been closed. The null pointer gives the callback the
	// zero bytes it must not read as a yes; the area has to survive while the mini pause still
	// ends.
	trestle::quit_callback(&record);
	EXPECT_NE(globals->area_game, nullptr);
	EXPECT_FALSE(trestle::mini_paused);
}

TEST_F(Globals_Test, AQuitOutsideAMiniPauseLeavesTheClockAlone)
{
	globals->instance = new Test_Instance();
	Fake_Clock::now = 50000;
	globals->mini_pause(false, false);
	Fake_Clock::now = 51000;
	globals->answer(false, false);
	Fake_Clock::now = 60000;
	const uint32_t before = Globals::get_ticks();
	// The pause from 50000 to 51000 has already put the game clock 1000 ms behind, hence 59000 at
	// 60000. Counting from the old opening time again here would set it back by much more.
	globals->quit(true); // the overlay's quit request
	EXPECT_EQ(Globals::get_ticks(), before);
	EXPECT_EQ(before, 59000u);
}

TEST_F(Globals_Test, TranslationsAndTheSpeakerSeparator)
{
	EXPECT_EQ(globals->translate(10), "Quit to the title screen?");
	EXPECT_EQ(globals->tag_end(), ": ");
	globals->language = "French";
	// The separator follows the language field at once, before any French text is loaded.
	EXPECT_EQ(globals->tag_end(), " : ");
	// A language without a file leaves the tables as they were.
	EXPECT_THROW(globals->load_translation(), zin::util::Error);
	EXPECT_EQ(globals->translate(10), "Quit to the title screen?");
}

TEST_F(Globals_Test, ATranslatedFormatThatDoesNotFitFallsBackToEnglish)
{
	// The object holds these tables through plain pointers, so the old ones are deleted before new
	// ones take their place.
	delete globals->translation;
	delete globals->english_translation;
	globals->english_translation = new zin::util::Translation("2:You found %d gold.\n");
	// The argument is an integer, so %s would treat 25 as an address, and %n has no argument at
	// all. Handing such a format to printf is undefined behaviour, so it must be turned down
	// before it is used.
	globals->translation = new zin::util::Translation("2:Du fandst %s Gold %n.\n");
	EXPECT_EQ(globals->format_translation(2, {25}), "You found 25 gold.");
	delete globals->translation;
	globals->translation = new zin::util::Translation("2:Du fandst %d Gold.\n");
	// A translation whose placeholders agree with the English ones is used as it stands.
	EXPECT_EQ(globals->format_translation(2, {25}), "Du fandst 25 Gold.");
}

TEST_F(Globals_Test, WithoutSoundNothingWaitsForTheStandardSounds)
{
	auto &audio = zin::audio::internal::audio_context;
	const bool was_muted = audio.mute;
	// Muting must make a sound count as finished as soon as it is played; otherwise anything
	// waiting for its end would wait for good.
	audio.mute = true;
	for (zin::audio::MML *sound : {globals->chest_sfx, globals->hit_sfx, globals->button_sfx, globals->gameover_music}) {
		sound->play(false);
		EXPECT_TRUE(sound->is_done()) << sound->get_name();
	}
	// The audio context is shared by the whole program, so the earlier setting is put back for
	// later tests.
	audio.mute = was_muted;
}

} // namespace
