// Bramblet's built data through the engine's drawing readers: every sprite with the animations
// the game plays on it (the party's attack for every move included), the fonts at 8 pixels, and
// the fragment programs compiled and linked against the engine's vertex stage. A failure names
// the file.
#include "bramblet_data.h"

#include "rpg/battle/move_table.h"
#include "content/sprite.h"
#include "content/ttf.h"
#include "core/data.h"
#include "core/error.h"
#include "support/gl.h"
#include "plinth/plinth.h"
#include "gfx/shader.h"

#include <memory>

using namespace zin;
using namespace bramblet_data;

namespace {

using Bramblet_Data_GL = gl_test::Video_Suite;

std::unique_ptr<gfx::Sprite> load_sprite(const std::string &name)
{
	try {
		return std::make_unique<gfx::Sprite>(name);
	}
	catch (const util::Error &e) {
		ADD_FAILURE() << "sprite " << name << ": " << e.error_message;
		return nullptr;
	}
}

void expect_animations(gfx::Sprite &sprite, const std::string &name, const std::vector<std::string> &animations)
{
	for (const std::string &animation : animations) {
		gfx::Sprite::Animation *a = sprite.get_animation(animation);
		EXPECT_TRUE(a && !a->frames.empty()) << "sprite " << name << " has no animation " << animation;
	}
}

} // namespace

TEST_F(Bramblet_Data_GL, SpritesHaveEveryAnimationTheGamePlays)
{
	for (const Sprite_Need &need : sprites) {
		if (auto sprite = load_sprite(need.name)) {
			expect_animations(*sprite, need.name, need.animations);
		}
	}
	std::vector<std::string> wanted = party_animations;
	for (const std::string &move : bramblet::get_combo_names()) {
		wanted.push_back(attack_animation(move));
	}
	for (const std::string &member : party) {
		if (auto sprite = load_sprite(member)) {
			expect_animations(*sprite, member, wanted);
			// Battle pictures stand on the bottom row and are centred, whatever their size.
			gfx::Sprite::Animation *stand = sprite->get_animation("stand_w");
			gfx::Sprite::Animation *punch = sprite->get_animation("attack_punch");
			ASSERT_TRUE(stand && punch);
			EXPECT_EQ(stand->bounds_bottom_right.y, stand->frames[0]->size.h - 1) << member;
			EXPECT_EQ(punch->bounds_bottom_right.y, punch->frames[0]->size.h - 1) << member;
		}
	}
	EXPECT_EQ(attack_animation("Limbs a Flailin'"), "attack_limbs_a_flailin");
}

TEST_F(Bramblet_Data_GL, FontsOpenAtEightPixels)
{
	for (const std::string &name : fonts) {
		try {
			gfx::TTF font(name, 8, 512);
			EXPECT_LE(font.get_height(), 9) << name;
			EXPECT_GE(font.get_height(), 7) << name;
			font.set_smooth(false);
			EXPECT_TRUE(font.cache_glyphs("Pleasant: 1234567890 ABC abc !?")) << name;
		}
		catch (const util::Error &e) {
			ADD_FAILURE() << "font " << name << ": " << e.error_message;
		}
	}
}

TEST_F(Bramblet_Data_GL, FragmentProgramsCompileAndLink)
{
	for (const std::string &name : shaders) {
		const std::string file = "gfx/shaders/glsl/" + name + ".txt";
		try {
			const std::string source = util::load_text(file);
			// Paired with the engine's default vertex stage, as the game pairs them.
			gfx::Shader shader(plinth::default_shader->opengl_vertex,
				gfx::Shader::load_opengl_fragment_shader(source, gfx::Shader::PRECISION_HIGH), false, true);
			EXPECT_NE(shader.get_opengl_shader(), 0u) << file;
		}
		catch (const util::Error &e) {
			ADD_FAILURE() << file << ": " << e.error_message;
		}
	}
}
