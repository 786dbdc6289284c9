// The battle aftermath (see aftermath.h).
#include "rpg/areas/aftermath.h"

#include "rpg/areas/later_areas.h"
#include "rpg/areas/scene_callbacks.h"
#include "rpg/areas/water_family.h"
#include "rpg/enemies/encounters.h"
#include "rpg/scenes/scene_script.h"
#include "rpg/shell/autosave.h"
#include "rpg/shell/text_ids.h"

#include "audio/mml.h"
#include "content/sprite.h"
#include "core/log.h"
#include "rpg_framework/area.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/instance.h"
#include "rpg_framework/map_entity.h"
#include "rpg_framework/scheduler.h"

#include <cstdint>
#include <string>

namespace bramblet {

namespace {

// The texts said here, named by their words.
constexpr int text_ow_ow_ow = 269;
constexpr int text_then_give_back = 270;
constexpr int text_not_the_last_of_me = 271;

// `entity`, logged when the map lacks it (the scene then leaves its beat out).
trestle::Map_Entity *present(trestle::Map_Entity *entity, const std::string &name)
{
	if (entity == nullptr) {
		zin::util::infomsg("The aftermath skips \"%s\": it is not on the map.\n", name.c_str());
	}
	return entity;
}

// The silent lookup, for props whose absence needs no log line; `on_map` is the same lookup with
// the log. A null `area` gives null, so callers needn't check the area first.
trestle::Map_Entity *find(trestle::Area *area, const std::string &name)
{
	return area ? area->find_entity(name) : nullptr;
}

// The map's entity `name`, logged when it lacks it.
trestle::Map_Entity *on_map(trestle::Area *area, const std::string &name)
{
	return present(find(area, name), name);
}

void remove(trestle::Area *area, trestle::Map_Entity *entity)
{
	// Both may be null, so that `remove(area, find(area, ...))` can be written without a check
	// when the map lacks the entity.
	if (area && entity) {
		area->remove_entity(entity, true);
	}
}

// Everyone back to full hit points; answers whether anyone was standing before.
bool heal_party(std::vector<trestle::Player_Stats> &party)
{
	bool anyone_standing = false;
	for (trestle::Player_Stats &member : party) {
		// Hit points are read before the next line overwrites them. With members at 0 and 12 the
		// answer is true, with 0 and 0 it is false, and an empty party also answers false. The
		// short circuit skips only the comparison: every member is still healed.
		anyone_standing = anyone_standing || member.base.hp > 0;
		member.base.hp = member.base.fixed.max_hp;
	}
	return anyone_standing;
}

// The number 1 carried in a callback's pointer argument. It is not an address and must not be
// dereferenced.
void *const datum_one = reinterpret_cast<void *>(std::uintptr_t(1));

} // namespace

Boss boss_of(const trestle::Battle_Game *battle)
{
	// A `dynamic_cast` of null gives null, so a null `battle` falls through every test to
	// `Boss::NONE`. A class derived from one of these would match as well, and the first match
	// wins.
	if (dynamic_cast<const Battle_BigTuna *>(battle)) {
		return Boss::FINAL;
	}
	if (dynamic_cast<const Battle_Sensei1 *>(battle)) {
		return Boss::TUTORIAL;
	}
	if (dynamic_cast<const Battle_Octo *>(battle)) {
		return Boss::FIRST;
	}
	if (dynamic_cast<const Battle_Chilly *>(battle)) {
		return Boss::SECOND;
	}
	if (dynamic_cast<const Battle_Bumper *>(battle)) {
		return Boss::THIRD;
	}
	return Boss::NONE;
}

bool begin_aftermath(Boss boss, trestle::Area *area, std::vector<trestle::Player_Stats> &party,
	trestle::Map_Entity *lead, Scene_Task scene)
{
	// A case that breaks lets `after_battle` go straight on to the ambience and the autosave; one
	// that returns false stops it there.
	switch (boss) {
	case Boss::NONE:
		break;
	case Boss::FINAL:
		// A lost final battle heals the party and plays no ending.
		if (heal_party(party)) {
			remove(area, find(area, "bigtuna"));
			scene.turn(on_map(area, "jellybean"), trestle::DIR_E);
			scene.turn(present(lead, "the lead player"), trestle::DIR_W);
			scene.speech(name_pleasant, text_the_big_tuna_is_beaten, trestle::DIALOGUE_TOP);
			scene.turn(present(lead, "the lead player"), trestle::DIR_S);
			scene.speech(name_tom, text_what_a_trip, trestle::DIALOGUE_TOP);
			scene.speech(name_pleasant, text_lets_go_home, trestle::DIALOGUE_TOP);
			scene.speech(name_tom, text_race_you_back, trestle::DIALOGUE_TOP);
			scene.callback(credits, nullptr);
		}
		break;
	case Boss::TUTORIAL: {
		if (trestle::Map_Entity *sensei = find(area, "sensei")) {
			sensei->set_visible(true);
		}
		// The result has to be kept here, since after the healing nobody's hit points tell a win
		// from a loss. Both outcomes heal, so a retry starts with a full party; the speech and the
		// callback below are both picked by this one value.
		const bool won = heal_party(party);
		scene.speech(name_sensei, won ? text_well_done_ready : text_too_hasty_breathe, trestle::DIALOGUE_AUTO);
		scene.callback(won ? sensei_leave1 : run_retry, nullptr);
		return false;
	}
	case Boss::FIRST:
		// The props are named tentacle0 to tentacle7; one that is already gone is passed over
		// without a log line.
		for (int i = 0; i < 8; i++) {
			remove(area, find(area, "tentacle" + std::to_string(i)));
		}
		scene.animation(on_map(area, "octo"), "scared");
		scene.speech(name_octo, text_ow_ow_ow, trestle::DIALOGUE_AUTO);
		scene.speech(name_pleasant, text_then_give_back, trestle::DIALOGUE_AUTO);
		scene.animation(on_map(area, "octo"), "alert");
		scene.speech(name_octo, text_not_the_last_of_me, trestle::DIALOGUE_AUTO);
		scene.callback(octo_leave, nullptr);
		return false;
	case Boss::SECOND:
		scene.animation(on_map(area, "chilly"), "idle");
		scene.speech(name_chilly, text_brrr_im_all, trestle::DIALOGUE_BOTTOM);
		scene.speech(name_tom, text_told_you_wed, trestle::DIALOGUE_BOTTOM);
		scene.resume_presses();
		// The autosave is a step of the scene, written after both speeches, and the false below
		// keeps `after_battle` from taking one right away.
		scene.autosave();
		return false;
	case Boss::THIRD: {
		// All three are looked up before any goes.
		trestle::Map_Entity *kiddies[] = {find(area, "kiddie1"), find(area, "kiddie2"), find(area, "kiddie3")};
		for (trestle::Map_Entity *kiddie : kiddies) {
			remove(area, kiddie);
		}
		trestle::Map_Entity *bumper_entity = find(area, "bumper");
		if (zin::gfx::Sprite *sprite = bumper_entity ? bumper_entity->get_sprite() : nullptr) {
			// Set on the sprite directly, so the pose changes at once, whereas `scene.animation`
			// would write a step into the scene.
			sprite->set_animation("sit_s");
		}
		else {
			zin::util::infomsg("The aftermath skips \"bumper\": it is not on the map.\n");
		}
		scene.speech(name_bumper, text_okay_okay_no, trestle::DIALOGUE_BOTTOM);
		scene.callback(set_following, datum_one);
		scene.resume_presses();
		scene.autosave();
		break;
	}
	}
	return true;
}

void after_battle(trestle::Area_Game &mode, trestle::Battle_Game *battle)
{
	trestle::Area *area = mode.get_current_area();
	if (battle) {
		// Stands in when no game is running. `heal_party` then answers false, so the final boss
		// gets no ending and the tutorial takes its lost branch. Otherwise `party` refers to the
		// instance's own records, so the healing lasts.
		std::vector<trestle::Player_Stats> no_party;
		std::vector<trestle::Player_Stats> &party =
			trestle::globals && trestle::globals->instance ? trestle::globals->instance->players : no_party;
		Scene scene(&mode);
		Scene_Task task = scene.task();
		const bool then_ambience_and_autosave = begin_aftermath(boss_of(battle), area, party, mode.get_player(0), task);
		// The task went to `begin_aftermath` by value, yet the steps written there are read back
		// through this one: the code relies on copies sharing their steps. An ordinary battle or a
		// lost final one writes none, and nothing is played.
		if (!task.get()->get_steps().empty()) {
			scene.play();
		}
		if (!then_ambience_and_autosave) {
			return;
		}
	}
	// The battle's music stopped the area's loops: the falls start again by their map's own rule,
	// the rocks' rumble silent until its tick raises it.
	trestle::Area_Hooks *hooks = area ? area->get_hooks() : nullptr;
	// The falls' hooks are tried first because they restart by their own method. `ambience_of`
	// gets null for its waterfall, so only the rocks' loop can come out of the second branch. Null
	// hooks fail every cast and start nothing.
	if (auto *falls = dynamic_cast<Waterfall_Area_Hooks *>(hooks)) {
		falls->play_waterfall();
	}
	else if (zin::audio::MML *loop = ambience_of(hooks, nullptr)) {
		loop->play(0.0f, true);
	}
	if (can_autosave()) {
		autosave(true);
	}
}

// A null answer can also mean an area by the falls whose caller passed a null `waterfall`.
zin::audio::MML *ambience_of(trestle::Area_Hooks *hooks, zin::audio::MML *waterfall)
{
	if (auto *rocks = dynamic_cast<Area_Hooks_Cave2_4 *>(hooks)) {
		return rocks->rolling_sound;
	}
	if (dynamic_cast<Area_Hooks_Cave3_4 *>(hooks) || dynamic_cast<Area_Hooks_Cave3_Falls *>(hooks) ||
		dynamic_cast<Area_Hooks_Cave3_5 *>(hooks)) {
		return waterfall;
	}
	return nullptr;
}

} // namespace bramblet
