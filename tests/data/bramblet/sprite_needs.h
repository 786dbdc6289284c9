// The check the map scripts' data tests share for the sprites a world's scripts place or animate
// (their facts' `sprites()`): each loads from the built data, rests on its first animation where
// one is named, and has every animation named with at least its frames. A failure names the
// sprite and the animation.
#pragma once

#include "rpg/areas/first_world_facts.h"

#include "content/sprite.h"
#include "core/error.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace bramblet_data {

inline void check_sprites(const std::vector<bramblet::first_world::Sprite_Need> &needs)
{
	for (const bramblet::first_world::Sprite_Need &need : needs) {
		std::unique_ptr<zin::gfx::Sprite> sprite;
		try {
			sprite = std::make_unique<zin::gfx::Sprite>(need.sprite);
		}
		catch (const zin::util::Error &e) {
			ADD_FAILURE() << "sprite " << need.sprite << ": " << e.error_message;
			continue;
		}
		if (!need.first.empty()) {
			EXPECT_EQ(sprite->get_animation(), need.first) << "sprite " << need.sprite << " rests on another animation";
		}
		for (const bramblet::first_world::Animation_Need &a : need.animations) {
			zin::gfx::Sprite::Animation *animation = sprite->get_animation(a.name);
			ASSERT_TRUE(animation) << "sprite " << need.sprite << " has no animation " << a.name;
			EXPECT_GE(int(animation->frames.size()), a.frames) << "sprite " << need.sprite << ", " << a.name;
		}
	}
}

} // namespace bramblet_data
