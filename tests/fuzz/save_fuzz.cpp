// Fuzz target for saved games: the container reader and everything read from a save document
// (the running game record, party stats, the inventory, the saved areas and their map entities),
// then Bramblet's checks before it plays a save (what every save holds, the party read into range
// or refused), Bramblet's catalogue making its objects and worn belts, and the search that frees a
// party member standing where it can't.
// The first byte chooses what the rest is: 0 or 2 (modulo 4), a container file as it lies on
// disk; 1, a document text packed in memory; 3, a document text saved through the file writer.
// Any input gives records or the engine's Error, never a crash; a document that reads saves to a
// container that reads back to the same text; and every record read writes a fragment that reads
// back to itself, so no name can break a later save; a party the checks let through is one the
// game can play; an object or belt the game does not have is kept as the catalogue makes it
// (nameless, worth nothing, "Unknown...", defending nothing); and a freed member stands on a free
// tile of the map.
#include "rpg_framework/area.h"
#include "rpg_framework/instance.h"
#include "rpg_framework/inventory.h"
#include "rpg_framework/map_entity.h"
#include "rpg_framework/save_container.h"
#include "rpg_framework/save_game.h"
#include "rpg_framework/save_text.h"
#include "rpg_framework/saved_entity.h"
#include "rpg_framework/stats.h"

#include "rpg_framework/tiles.h"
#include "rpg/shell/object_interface.h"
#include "rpg/shell/save_checks.h"

#include "content/sprite.h"
#include "core/error.h"
#include "support/fuzz_files.h"
#include "support/json_writable.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using Node = zin::util::JSON::Node;

// Ranks spells by their length, so the order depends on both rank and bytes.
class Length_Ranks : public trestle::Spell_Interface {
public:
	int get_rank(const std::string &name) override { return int(name.size() % 3); }
};

struct Stream_Closer {
	void operator()(SDL_RWops *stream) const { SDL_RWclose(stream); }
};

std::unique_ptr<zin::util::JSON> read_text(const std::string &text)
{
	std::unique_ptr<SDL_RWops, Stream_Closer> stream(SDL_RWFromConstMem(text.data(), int(text.size())));
	return std::make_unique<zin::util::JSON>(stream.get());
}

void check(bool holds)
{
	if (!holds) {
		__builtin_trap();
	}
}

void check_player(Node *node, trestle::Object_Interface &catalogue, Length_Ranks &ranks)
{
	std::string text;
	try {
		trestle::Player_Stats player(node, catalogue, &ranks);
		text = player.save();
	}
	catch (zin::util::Error &) {
		return; // a sprite outside the data, or one this data-less program can't load
	}
	auto json = read_text(text);
	trestle::Player_Stats again(json->get_root(), catalogue, &ranks);
	check(again.save() == text);
}

void check_inventory(Node *node)
{
	trestle::Inventory inventory(node);
	inventory.sort();
	std::string text = "[" + inventory.save() + "]";
	auto json = read_text(text);
	check("[" + trestle::Inventory(json->get_root()).save() + "]" == text);
}

// A running game with no milestones of its own.
class Fuzz_Game : public trestle::Globals::Instance {
public:
	explicit Fuzz_Game(Node *saved) : Instance(saved) {}
	int num_milestones() override { return 0; }
};

// The running game read from the document saves a fragment that reads back to itself.
void check_record(Node *root)
{
	std::string text;
	try {
		Fuzz_Game game(root);
		text = game.save();
	}
	catch (zin::util::Error &) {
		return; // a party member's sprite this data-less program can't load
	}
	auto json = read_text("{" + text + "}");
	check(Fuzz_Game(json->get_root()).save() == text);
}

// Every saved entity of a saved area is made again as its kind and written back into an area's
// save text, which reads back to the same entities.
void check_area(Node *saved_area)
{
	trestle::Area area("fuzz");
	Node *entities = saved_area->find("entities");
	if (entities == nullptr) {
		return;
	}
	for (Node *entry : entities->children) {
		try {
			area.add_entity(trestle::make_saved_entity(trestle::saved_entity_type(entry), entry));
		}
		catch (zin::util::Error &) {
			// a sprite outside the data, or one this program can't load
		}
	}
	const std::string text = area.save(true);
	auto json = read_text(text);
	std::string again;
	for (Node *entry : json->get_root()->find("entities")->children) {
		std::unique_ptr<trestle::Map_Entity> entity(trestle::make_saved_entity(trestle::saved_entity_type(entry), entry));
		again += (again.empty() ? "" : ",") + trestle::json_quote(entry->key) + ": {" + entity->save() + "}";
	}
	check(text == "{\"entities\": {" + again + "},\"hook\": \"\"}");
}

void check_areas(Node *root)
{
	Fuzz_Game game(nullptr);
	Node *current = nullptr;
	try {
		current = trestle::load_saved_areas(root, game);
	}
	catch (zin::util::Error &) {
		check(game.saved_areas.empty());
		return;
	}
	check(current == nullptr || game.saved_areas.count(current->key) == 1);
	for (Node *saved_area : root->find("areas") ? root->find("areas")->children : std::vector<Node *>()) {
		check_area(saved_area);
	}
	// A kept area reads back as the member it was.
	for (const auto &[name, text] : game.saved_areas) {
		auto json = read_text("{" + text + "}");
		check(json->get_root()->children.size() == 1 && json->get_root()->children[0]->key == name);
	}
}

// Objects made by Bramblet's catalogue, without translations (every name it looks up is "").
class Game_Objects : public trestle::Inventory_Context {
public:
	trestle::Object_Interface &catalogue() override { return objects; }

	bramblet::Object_Interface objects{nullptr, nullptr};
};

// Bramblet's checks on the party and objects the document brings, its catalogue's making of them,
// and where its first area's entities would be freed to on a walled map whose other walls are the
// tiles they claim.
void check_for_play(Node *root, Length_Ranks &ranks)
{
	Game_Objects game;
	trestle::Object_Interface &catalogue = game.catalogue();
	if (bramblet::missing_from_save(root).empty()) {
		// What the slot list reads of a complete save is there.
		check(root->find("game>play_time") && !root->find("areas")->children.empty() && root->find("difficulty"));
	}
	std::vector<trestle::Player_Stats> players;
	try {
		if (Node *party = root->find("players")) {
			for (Node *player : party->children) {
				players.emplace_back(player, catalogue, &ranks);
			}
		}
		bramblet::check_loaded_party(players);
		check(!players.empty() && players.size() <= bramblet::max_party_members);
		bool standing = false;
		for (const trestle::Player_Stats &p : players) {
			const trestle::Base_Stats &b = p.base;
			check(b.fixed.max_hp > 0 && b.hp >= 0 && b.hp <= b.fixed.max_hp && b.mp >= 0 && b.mp <= b.fixed.max_mp);
			const bool known = bramblet::is_known_object(trestle::OBJECT_ARMOUR, p.armour.id);
			check(p.armour.stats.defence == (known ? 5 * p.armour.id : 0));
			standing = standing || b.hp > 0;
		}
		check(standing);
	}
	catch (zin::util::Error &) {
		// refused, or a sprite this data-less program can't load
	}
	for (const trestle::Player_Stats &p : players) {
		delete p.sprite;
	}
	if (Node *inventory = root->find("inventory")) {
		trestle::Inventory loaded(inventory, &game);
		trestle::Base_Stats target;
		target.fixed.max_hp = 100;
		target.hp = 1;
		for (const trestle::Object &o : loaded.get_all()) {
			if (o.type != trestle::OBJECT_NONE && !bramblet::is_known_object(o.type, o.id)) {
				check(o.name.empty() && o.value == 0 && o.description == "Unknown...");
				check(catalogue.use(o, &target) == 0);
			}
		}
	}
	Node *areas = root->find("areas");
	Node *entities = areas && !areas->children.empty() ? areas->children.front()->find("entities") : nullptr;
	if (entities == nullptr) {
		return;
	}
	const zin::util::Size<int> size(16, 12);
	std::vector<zin::util::Point<int>> claimed;
	for (Node *entry : entities->children) {
		if (Node *position = entry->find("position")) {
			claimed.push_back(trestle::json_to_integer_point(position));
		}
	}
	auto is_free = [&](zin::util::Point<int> p) {
		const bool border = p.x == 0 || p.y == 0 || p.x == size.w - 1 || p.y == size.h - 1;
		return !border && std::find(claimed.begin(), claimed.end(), p) == claimed.end();
	};
	for (const zin::util::Point<int> &at : claimed) {
		const auto freed = trestle::nearest_free_tile(at, size, is_free);
		check(!freed || (freed->x >= 0 && freed->y >= 0 && freed->x < size.w && freed->y < size.h && is_free(*freed)));
	}
}

void check_document(zin::util::JSON &json)
{
	Node *root = json.get_root();
	std::string text = root->to_json(0);
	std::string bytes;
	if (trestle::pack_savegame(text, bytes)) {
		check(trestle::unpack_savegame(bytes) == text);
	}
	trestle::Object_Interface catalogue;
	Length_Ranks ranks;
	if (Node *players = root->find("players")) {
		for (Node *player : players->children) {
			check_player(player, catalogue, ranks);
		}
	}
	if (Node *inventory = root->find("inventory")) {
		check_inventory(inventory);
	}
	check_record(root);
	check_areas(root);
	check_for_play(root, ranks);
}

// Whether a document printed by the engine's writer reads back to the same print.
bool prints_back(zin::util::JSON &json, const std::string &text)
{
	return fuzz::json_writable(json.get_root()) && text.find('\0') == std::string::npos;
}

// A document text canonicalised and packed in memory, as the writer does before its file steps.
void check_text(const std::string &text)
{
	std::unique_ptr<zin::util::JSON> json = read_text(text);
	const std::string canonical = json->get_root()->to_json(0);
	std::string bytes;
	if (trestle::pack_savegame(canonical, bytes)) {
		const std::string unpacked = trestle::unpack_savegame(bytes);
		check(unpacked == canonical);
		if (prints_back(*json, text)) {
			check(read_text(unpacked)->get_root()->to_json(0) == canonical);
		}
	}
	check_document(*json);
}

// A document text through the writer and the reader of the file.
void check_writer(const std::string &text, const std::string &file)
{
	std::unique_ptr<zin::util::JSON> written;
	try {
		written = read_text(text);
	}
	catch (zin::util::Error &) {
		// The writer refuses the same text, before it touches any file.
		bool refused = false;
		try {
			trestle::save(text, file);
		}
		catch (zin::util::Error &) {
			refused = true;
		}
		check(refused);
		return;
	}
	if (!trestle::save(text, file)) {
		return;
	}
	std::unique_ptr<zin::util::JSON> loaded(trestle::load_savegame(file));
	if (prints_back(*written, text)) {
		check(loaded->get_root()->to_json(0) == written->get_root()->to_json(0));
	}
	check_document(*loaded);
}

void check_container(const std::string &bytes, const std::string &file)
{
	SDL_RWops *out = SDL_RWFromFile(file.c_str(), "wb");
	if (out == nullptr) {
		std::abort();
	}
	SDL_RWwrite(out, bytes.data(), 1, bytes.size());
	SDL_RWclose(out);
	std::unique_ptr<zin::util::JSON> json(trestle::load_savegame(file));
	check_document(*json);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (size < 2 || size > 1 << 20) {
		return 0;
	}
	static const std::string file = fuzz::temp_path("save.dat");
	const std::string payload(reinterpret_cast<const char *>(data) + 1, size - 1);
	try {
		switch (data[0] % 4) {
		case 1:
			check_text(payload);
			break;
		case 3:
			// Syncing the file makes this the slow way; most texts take the one above.
			check_writer(payload, file);
			break;
		default:
			check_container(payload, file);
		}
	}
	catch (zin::util::Error &) {
	}
	return 0;
}
