// Non-player characters (see npc.h).
#include "rpg_framework/npc.h"

#include "content/sprite.h"
#include "core/data.h"
#include "core/error.h"
#include "core/log.h"
#include "core/text.h"
#include "core/translation.h"
#include "rpg_framework/area.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/instance.h"
#include "rpg_framework/save_text.h"
#include "rpg_framework/script_steps.h"

#include <algorithm>
#include <optional>

namespace trestle {

namespace {

using Node = zin::util::JSON::Node;

// A missing member reads as empty text, so an incomplete save entry does not stop here.
std::string text_member(Node *saved, const char *key)
{
	Node *member = saved->find(key);
	return member ? member->as_string() : std::string();
}

bool begins_with(const std::string &text, const char *prefix)
{
	// Searching backwards from position 0 can match only at the very start, so the rest of the
	// text is not scanned.
	return text.rfind(prefix, 0) == 0;
}

} // namespace

NPC::NPC(std::string name, std::string tag, std::string sprite_name, std::string dialogue_name) :
	Map_Entity(std::move(name)),
	tag(std::move(tag)),
	dialogue_name(std::move(dialogue_name))
{
	if (!sprite_name.empty()) {
		sprite = new zin::gfx::Sprite(sprite_name);
	}
	load_dialogue();
}

NPC::NPC(Node *saved) :
	Map_Entity(saved),
	tag(text_member(saved, "tag")),
	dialogue_name(text_member(saved, "dialogue_name"))
{
	load_dialogue();
}

void NPC::load_dialogue()
{
	// The check covers the whole path built from the name, and it comes before any file is opened.
	const std::string path = dialogue_path(dialogue_name);
	// The name comes from saves too: it must not lead out of the dialogue folder.
	if (!zin::util::internal::is_safe_data_name(path)) {
		throw zin::util::LoadError("Bad dialogue name: \"" + dialogue_name + "\"");
	}
	// An NPC without a dialogue file (most villagers) is silent; so is one whose file can't be
	// read.
	texts.clear();
	std::optional<std::string> text;
	try {
		text = zin::util::load_optional_text(path);
	}
	catch (const zin::util::Error &) {
		return;
	}
	if (!text) {
		return;
	}
	const bool game_runs = globals && globals->instance;
	// Without a running game there is no milestone count, and -1 is passed in its place.
	Dialogue_File file = parse_dialogue(*text, path, game_runs ? globals->instance->num_milestones() : -1);
	for (const std::string &fault : file.faults) {
		zin::util::errormsg("Dialogue file %s\n", fault.c_str());
	}
	texts = std::move(file.texts);
}

const NPC::Text *NPC::choose_text() const
{
	Globals::Instance *game = globals ? globals->instance : nullptr;
	for (const Text &entry : texts) {
		// An entry without milestones counts as complete, even with no game running, so entries
		// after it are never reached. Guarded entries fail when no game runs.
		const bool complete = std::all_of(entry.milestones.begin(), entry.milestones.end(),
			[game](int milestone) { return game && game->is_milestone_complete(milestone); });
		if (complete) {
			return &entry;
		}
	}
	return nullptr;
}

std::string NPC::speaker() const
{
	// The tag is looked up as English text to get the id that `translate` needs. When there is no
	// such id, the tag itself is shown and the fault logged.
	int id = globals->english_translation ? globals->english_translation->get_id(tag) : -1;
	if (id < 0) {
		zin::util::errormsg("NPC %s: the speaker \"%s\" is no English text\n", name.c_str(), tag.c_str());
		return tag + globals->tag_end();
	}
	return globals->translate(id) + globals->tag_end();
}

bool NPC::activate(Map_Entity *activator)
{
	const Text *chosen = choose_text();
	if (chosen == nullptr) {
		return true;
	}

	const std::string animation = sprite ? sprite->get_animation() : std::string();
	// Tested on the animation's name, so an NPC without a sprite, or one in some other animation,
	// keeps its pose.
	changed_animation = begins_with(animation, "stand") || begins_with(animation, "walk");
	if (changed_animation) {
		// Saved before the turn below, which overwrites the direction and stops the walk;
		// `dialogue_ended` puts both back.
		was_moving = moving;
		previous_direction = direction;
		Direction facing = DIR_NONE;
		if (activator) {
			const zin::util::Point<int> there = activator->get_position();
			// The offset runs from the NPC to the activator: from (5, 5) to (5, 6) it is (0, 1).
			facing = direction_from_offset(zin::util::Point<int>(there.x - position.x, there.y - position.y));
		}
		// With no activator, or an offset that gives no direction, the NPC keeps facing as it was
		// but still stops moving for the speech.
		if (facing == DIR_NONE) {
			facing = direction;
		}
		if (facing != DIR_NONE) {
			set_direction(facing, true, false);
		}
	}

	// Stays null outside an area game; the speech is then shown, but nothing turns the NPC back or
	// tells an area.
	Step *told_at_end = nullptr;
	if (globals->area_game) {
		Task *task = new_task_in_own_system(globals->area_game);
		told_at_end = new Generic_Callback_Step(dialogue_ended, this, task);
		// The step is queued in a task of its own and also handed to `do_dialogue`, which ties the
		// callback to the end of the speech.
		task->get_steps().push_back(told_at_end);
	}
	globals->do_dialogue(speaker(), globals->translate(chosen->text_id), DIALOGUE_SPEECH, DIALOGUE_AUTO, told_at_end);
	return true;
}

void NPC::dialogue_ended(void *data)
{
	auto *npc = static_cast<NPC *>(data);
	Area *area = globals && globals->area_game ? globals->area_game->get_current_area() : nullptr;
	if (area == nullptr) {
		return;
	}
	// The area's script may have taken the NPC away while it spoke.
	const std::list<Map_Entity *> &entities = area->get_entities();
	// The pointer is only compared until it is found in the list, so an NPC that is gone is never
	// read through.
	if (std::find(entities.begin(), entities.end(), npc) == entities.end()) {
		return;
	}
	// Restored before the area is told, so its script finds the NPC facing and moving as before
	// the talk.
	if (npc->changed_animation) {
		npc->set_direction(npc->previous_direction, true, npc->was_moving);
	}
	area->dialogue_done(npc);
}

std::string NPC::save()
{
	std::string out;
	add_member(out, "type", "\"npc\"");
	add_member(out, "tag", json_quote(tag));
	add_member(out, "dialogue_name", json_quote(dialogue_name));
	// The NPC's members come first and the base class appends its own after them.
	return out + Map_Entity::save();
}

} // namespace trestle
