// `trestle::NPC`: a map entity that talks when the player activates it. It has a speaker tag (an
// English text, translated for the speech window) and a dialogue name choosing its dialogue file,
// "text/dialogue/<name>/English.utf8", whose lines are its alternatives in order, each guarded by
// milestones of the running game. Activated, it turns to face the player (when it stands or
// walks), says the first alternative whose milestones are all complete, and when the speech
// window closes turns back as it was and tells the area, whose script may go on from there.
// The file's form is in dialogue_file.h. Main thread only.
#pragma once

#include "core/json.h"
#include "rpg_framework/dialogue_file.h"
#include "rpg_framework/map_entity.h"

#include <string>
#include <vector>

namespace trestle {

class NPC : public Map_Entity {
public:
	// One alternative of the dialogue file.
	using Text = Dialogue_Text;

	// With a sprite name, a new sprite of that name (owned); then the dialogue file is read. Throws
	// the sprite's load errors and `LoadError` for a dialogue name that is not a data name (only a
	// broken save gives one). A missing or unreadable dialogue file leaves the NPC silent; a broken
	// line is logged and read as `parse_dialogue` reads it.
	NPC(std::string name, std::string tag, std::string sprite_name, std::string dialogue_name);
	// From a saved entry: the entity's members, "tag" and "dialogue_name" (empty when missing), then
	// the dialogue file as above.
	explicit NPC(zin::util::JSON::Node *saved);

	// Says the first alternative whose milestones are complete, turning to face `activator` and
	// back afterwards (see the top of the file); nothing when none qualifies. Always true.
	bool activate(Map_Entity *activator) override;
	// "type" ("npc"), "tag" and "dialogue_name", in front of the entity's own members; the texts
	// are read from the dialogue file again when loading.
	std::string save() override;

	std::string get_tag() const { return tag; }
	std::string get_dialogue_name() const { return dialogue_name; }
	const std::vector<Text> &get_texts() const { return texts; }
	// The first alternative whose milestones are all complete in the running game, or null.
	const Text *choose_text() const;
	// Set by the last activation that found a text.
	Direction get_previous_direction() const { return previous_direction; }
	bool get_was_moving() const { return was_moving; }
	// Whether the last activation turned the NPC (only standing and walking NPCs are turned).
	bool changed_anim() const { return changed_animation; }

protected:
	std::string tag;
	std::string dialogue_name;
	std::vector<Text> texts;
	Direction previous_direction = DIR_NONE;
	bool was_moving = false;
	bool changed_animation = false;

private:
	void load_dialogue();
	// The speaker's name as the speech window shows it, with the separator before the text.
	std::string speaker() const;
	// What the callback step runs when the speech window has closed; `npc` is the NPC.
	static void dialogue_ended(void *npc);
};

} // namespace trestle
