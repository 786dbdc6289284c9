// What Bramblet loads from its data folder (build/games/rpg/data), named as the game names it:
// the global resource set, the item sounds, the title and framed screens' pictures, the options'
// rows, and the names the party's sprites must answer to. The data checks load each of these
// through the engine's readers from the built folder.
#pragma once

#include "core/geometry.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zin::gfx {
class Tilemap;
}

namespace bramblet_data {

// The game's folder in the build tree; its data folder is "data" inside it, and the game runs
// from it.
std::string game_folder();

inline const std::vector<std::string> shaders = {"alpha_fragment", "blur_fragment", "blur_banded_fragment",
	"solid_colour_fragment", "heat_wave_fragment", "alpha_test_fragment"};

inline const std::vector<std::string> fonts = {"font.ttf", "bold.ttf", "multi.ttf"};

// Under "gfx/images/".
inline const std::vector<std::string> images = {"ui/up_arrow.tga", "ui/down_arrow.tga", "ui/nomore.tga",
	"ui/speech_window.tga", "ui/message_window.tga", "ui/gui_window.tga", "ui/battle_window.tga",
	"ui/menu_window.tga", "ui/shop_window.tga", "ui/tip_window.tga", "ui/tip_tri.tga",
	"misc/pleasant_profile.tga", "misc/tom_profile.tga", "misc/tik_profile.tga", "misc/wit_profile.tga",
	"misc/arrow_l.tga", "misc/arrow_r.tga", "misc/arrow_u.tga", "misc/arrow_d.tga", "misc/coin.tga",
	"buttons/xb_a.tga", "buttons/xb_b.tga", "buttons/xb_x.tga", "buttons/xb_y.tga", "buttons/ps_x.tga",
	"buttons/ps_circle.tga", "buttons/ps_square.tga", "buttons/ps_triangle.tga", "misc/mini_pleasant.tga",
	"misc/mini_tom.tga", "misc/mini_tik.tga", "misc/mini_wit.tga", "ui/mini_frame.tga", "ui/active_frame.tga",
	"ui/yellow_frame.tga", "misc/hourglass.tga", "misc/ninja_star.tga", "misc/randomaxe.tga", "misc/shadow.tga",
	"misc/defend.tga", "misc/corvane.tga", "misc/logo.tga", "misc/title_wall_l.tga", "misc/title_wall_r.tga",
	"misc/gems_bottom_l.tga", "misc/gems_bottom_r.tga", "misc/tok.tga", "ui/settings_row.tga",
	"ui/settings_row_wide.tga", "battle_bgs/cave1-1.tga"};

// Sprites and the animations the game asks them for; the single animation of an effect is "only".
inline const std::vector<std::string> walker_animations = {"stand_s", "stand_n", "stand_e", "stand_w", "walk_s",
	"walk_n", "walk_e", "walk_w"};
struct Sprite_Need {
	std::string name;
	std::vector<std::string> animations;
};
inline const std::vector<Sprite_Need> sprites = {{"hit", {"hit"}}, {"fire/big", {"only"}},
	{"fire/medium", {"only"}}, {"fire/small", {"only"}}, {"coin", {"only"}}, {"fast", {"only"}},
	{"dagger", {"only"}}, {"mult1", {"only"}}, {"mult2", {"only"}}, {"mult3", {"only"}},
	{"multi_check_checked", {"only"}}, {"multi_check_unchecked", {"only"}},
	{"multi_check_unchecked_selected", {"only"}}, {"multi_check_checked_selected", {"only"}}, {"heal", {"only"}},
	{"turn_arrow", {"only"}}, {"water_ripple2", {"only"}},
	{"jellybean", {"stand_s", "stand_n", "stand_e", "stand_w", "walk_s", "walk_n", "walk_e", "walk_w", "jump_w", "shake"}},
	// What the areas' scripts place on the maps.
	{"stick", {"only"}}, {"descent", {"start", "no_tom", "just_tom_start", "just_tom", "just_rope"}},
	{"pleasant_bucket", {"only"}}, {"blank16x16", {"only"}}, {"chest", {"closed", "open"}},
	{"apple", {"closed", "open"}}, {"carrot", {"closed", "open"}}, {"fishing_rod", {"only"}},
	{"fish_jump", {"only"}}, {"board1", {"only"}}, {"board2", {"only"}}, {"board3", {"only"}},
	{"frances", walker_animations}, {"toms_mom", walker_animations}, {"vance", walker_animations},
	{"cat", walker_animations},
	{"tok", {"idle", "stand_s", "stand_n", "stand_e", "stand_w", "walk_s", "walk_n", "walk_e", "walk_w"}},
	// The enemies' ("idle" first: the animation a sprite shows when it is made).
	{"puddle", {"idle", "hit", "attack"}},
	{"sensei", {"idle", "stand_s", "stand_n", "stand_e", "stand_w", "walk_s", "walk_n", "walk_e", "walk_w", "fall",
				   "crouch_s", "laugh", "jump", "hit", "punch", "kick", "hadouken"}}};

inline const std::vector<std::string> party = {"pleasant", "tom", "tik", "wit"};
// Besides an "attack_<move>" animation for every move.
inline const std::vector<std::string> party_animations = {"stand_s", "stand_n", "stand_e", "stand_w", "walk_s",
	"walk_n", "walk_e", "walk_w", "idle", "hit", "dead", "use", "throw_item", "throw_axe", "mouth_open", "victory",
	"attack_defend",
	// the map scenes'
	"stick", "throw_stick", "threw_w", "stand_w_exclamation", "stand_e_exclamation", "stand_n_exclamation",
	"drag_tom", "fall", "kick", "lay", "sit_up_spit", "sit_up", "fishing", "bounce_s", "bounce_w", "crouch_s"};

// A file of the built data folder.
std::filesystem::path data_path(const std::string &name);

// A text table's entries as its reader takes them: "id:text" lines, anything without a colon
// ignored.
std::map<int, std::string> entries_of(const std::string &text);

// The tile maps as the game loads them: "misc/maps/<area>.tm3", or null (with a test failure naming
// the map) when it is missing or unreadable.
std::unique_ptr<zin::gfx::Tilemap> load_map(const std::string &area);
// "(x, y)".
std::string cell_name(zin::util::Point<int> c);
using Cells = std::set<std::pair<int, int>>;
// Whether a walker may stand on the cell: inside the map and not solid.
bool free_cell(const zin::gfx::Tilemap &map, zin::util::Point<int> c);
// The free cells reachable from `from` in steps of one tile, never through `blocked`.
Cells reachable(const zin::gfx::Tilemap &map, zin::util::Point<int> from, const Cells &blocked = {});

// The animation a move plays: "attack_" and the move's action key.
std::string attack_animation(const std::string &move);

// Under "audio/mml/": the effects in the order the game loads them, the item sounds and music.
inline const std::vector<std::string> effects = {"melee", "melee2", "melee_combo", "double_melee",
	"melee_wrestling", "melee_spin", "jump", "big_jump", "fall", "throw", "shock", "hit", "rope", "shake",
	"spit_water", "error", "enemy_attack", "combo", "run", "hadouken", "land", "sensei_jump", "ninja_star_loop",
	"octo", "buysell", "fast", "cannonball", "stomp", "bellyflop", "dodge", "mult1", "mult2", "mult3", "dive_bomb",
	"seering_slap", "thunderclap", "cartwheel", "beatdown", "windmill", "the_claw", "heal", "pickup", "trout_slap",
	"twister", "kick_flip", "big_stomp", "nose_breaker", "timber", "crash", "loud_thud", "limbs_a_flailin",
	"defend", "waterfall"};
inline const std::vector<std::string> item_sounds = {"apple", "carrot", "caramel", "potion"};
inline const std::vector<std::string> music = {"title", "credits"};

// Under "audio/samples/".
inline const std::vector<std::string> samples = {"laugh.flac", "grunt.flac", "bridge_collapse.flac",
	"evil_laugh.flac", "coin_hit.flac", "elevator_start.flac", "elevator_raising.flac", "thud.flac",
	"bumper_growl.flac", "hoohoo.flac"};

// Text ids the shell and screens show.
std::vector<int> shown_text_ids();
// Texts the game looks up by their English wording: belts, party members, control names and
// headers, and the moves.
std::vector<std::string> worded_texts();

} // namespace bramblet_data
