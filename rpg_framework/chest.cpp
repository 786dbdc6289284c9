// Chests (see chest.h).
#include "rpg_framework/chest.h"

#include "audio/mml.h"
#include "content/sprite.h"
#include "core/platform.h"
#include "core/text.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/entity_steps.h"
#include "rpg_framework/found_text.h"
#include "rpg_framework/instance.h"
#include "rpg_framework/save_text.h"

#include <cstring>

namespace trestle {

namespace {

using Node = zin::util::JSON::Node;

// An empty name means no sprite at all, so nothing is loaded; callers must allow for null.
zin::gfx::Sprite *sprite_named(const std::string &sprite_name)
{
	return sprite_name.empty() ? nullptr : new zin::gfx::Sprite(sprite_name);
}

// A member absent from the save reads as the fallback, so an entry without it still loads.
int int_member(Node *saved, const char *key, int fallback)
{
	Node *member = saved->find(key);
	return member ? member->as_int() : fallback;
}

bool bool_member(Node *saved, const char *key, bool fallback)
{
	Node *member = saved->find(key);
	return member ? member->as_bool() : fallback;
}

// The range is tested before the cast, so a number outside the enumeration never becomes a
// position.
Dialogue_Position saved_position(int value)
{
	return value >= DIALOGUE_AUTO && value <= DIALOGUE_BOTTOM ? Dialogue_Position(value) : DIALOGUE_AUTO;
}

} // namespace

Chest::Chest(std::string name, std::string sprite_name, Object object, int milestone, Dialogue_Position position) :
	Map_Entity(std::move(name)),
	object(std::move(object)),
	milestone(milestone),
	dialogue_position(position)
{
	sprite = sprite_named(sprite_name);
}

Chest::Chest(std::string name, std::string sprite_name, int gold, int milestone, Dialogue_Position position) :
	Map_Entity(std::move(name)),
	gold(gold),
	milestone(milestone),
	dialogue_position(position)
{
	sprite = sprite_named(sprite_name);
}

// The base constructor reads the entity's own members first; the "open" animation at the end
// relies on the sprite being in place by then.
Chest::Chest(Node *saved) : Map_Entity(saved)
{
	open = bool_member(saved, "chest_open", false);
	const int type = int_member(saved, "chest_type", 0);
	const int id = int_member(saved, "chest_object_id", 0);
	const int quantity = int_member(saved, "chest_quantity", 0);
	gold = int_member(saved, "chest_gold", -1);
	milestone = int_member(saved, "chest_milestone", -1);
	dialogue_position = saved_position(int_member(saved, "chest_dialogue_position", DIALOGUE_AUTO));
	remove_when_activated = bool_member(saved, "remove_when_activated", false);
	if (Node *member = saved->find("achievement")) {
		const std::string text = member->as_string();
		// The text is copied with its closing zero byte, since the achievement is kept as a bare
		// pointer and the local string ends with this block.
		owned_achievement = std::make_unique<char[]>(text.size() + 1);
		std::memcpy(owned_achievement.get(), text.c_str(), text.size() + 1);
		achievement = owned_achievement.get();
	}
	// A saved kind the framework doesn't know, or a negative count, would put a slot into the
	// inventory that breaks its rules.
	if (gold < 1 && is_object_type(type) && type != OBJECT_NONE && quantity >= 0) {
		// Gold wins over an object: with a saved amount of 1 or more the object keeps its default
		// value.
		object = game_catalogue().make_object(Object_Type(type), id, quantity);
	}
	if (open && sprite) {
		sprite->set_animation("open");
	}
}

Chest::~Chest() = default;

// The result decides whether the chest may open. Gold is handed over whole; an object counts as
// given only when the inventory took the full quantity.
bool Chest::give_contents(Globals::Instance *game)
{
	if (gold > 0) {
		game->add_gold(gold);
		return true;
	}
	const int added = game->inventory.add(object);
	if (added == object.quantity) {
		return true;
	}
	// Of 3 weapons with room for 1, the inventory reports 1 and the chest keeps 2. Item stacks are
	// excluded because they are not split.
	if (object.type != OBJECT_ITEM && added > 0) {
		// The pieces that found a slot are the player's now: the chest keeps exactly the rest, so
		// a save taken now neither loses them nor gives them twice.
		object.quantity -= added;
	}
	globals->do_dialogue("", globals->translate(text_no_room), DIALOGUE_MESSAGE, dialogue_position, nullptr);
	game->chests_opened++;
	return false;
}

bool Chest::activate(Map_Entity *)
{
	Globals::Instance *game = globals ? globals->instance : nullptr;
	if (game == nullptr) {
		return true;
	}
	if (!open) {
		if (achievement) {
			zin::util::achieve(achievement);
		}
		// The contents come before the milestone, the sound and the open flag, so a refusal leaves
		// all three untouched and the next activation tries again.
		if (!give_contents(game)) {
			// The chest keeps its contents; one that removes itself stays until it is opened.
			return true;
		}
		if (milestone >= 0) {
			game->set_milestone_complete(milestone, true);
		}
		if (globals->chest_sfx) {
			globals->chest_sfx->play(false);
		}
		// From here on a further activation skips the whole block, which is what keeps the
		// contents from being given twice.
		open = true;
		if (sprite) {
			sprite->set_animation("open");
		}
		// The test on gold mirrors the one in give_contents, so the message names what was really
		// handed over. If an earlier try took part of the object, the quantity here is only the
		// rest.
		const std::string message = gold > 0 ? found_gold_text(gold) : found_object_text(object.name, object.quantity);
		globals->do_dialogue("", message, DIALOGUE_MESSAGE, dialogue_position, nullptr);
		game->chests_opened++;
	}
	// This stands outside the block above, so a chest that was already open, for example one
	// loaded that way, is also removed when activated.
	if (remove_when_activated) {
		schedule_removal();
	}
	return true;
}

// The removal goes through a task because activate() is still running on this very object;
// deleting it here would pull the chest away from under its caller.
void Chest::schedule_removal()
{
	// Without an exploration mode there is nothing to run the task, so the chest is left alone.
	if (globals->area_game == nullptr) {
		return;
	}
	Task *task = new_task_in_own_system(globals->area_game);
	task->get_steps().push_back(new Delete_Map_Entity_Step(this, task));
}

std::string Chest::save()
{
	std::string out;
	add_member(out, "type", "\"chest\"");
	add_member(out, "chest_open", bool_to_string(open));
	// The object is saved as kind, id and quantity only; loading has the catalogue build the rest
	// again. After a partial hand-over the quantity is already the reduced one.
	add_member(out, "chest_type", zin::util::itos(int(object.type)));
	add_member(out, "chest_object_id", zin::util::itos(object.id));
	add_member(out, "chest_quantity", zin::util::itos(object.quantity));
	add_member(out, "chest_gold", zin::util::itos(gold));
	add_member(out, "chest_milestone", zin::util::itos(milestone));
	add_member(out, "chest_dialogue_position", zin::util::itos(int(dialogue_position)));
	add_member(out, "remove_when_activated", bool_to_string(remove_when_activated));
	if (achievement) {
		// The pointer is read as text ending in a zero byte, so an identifier of another form must
		// not be set.
		add_member(out, "achievement", json_quote(static_cast<const char *>(achievement)));
	}
	return out + Map_Entity::save();
}

} // namespace trestle
