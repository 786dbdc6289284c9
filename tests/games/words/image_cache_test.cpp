// The screen-image cache with a fake loader: five entries, the least recently used dropped.
#include "words/images.h"

#include <gtest/gtest.h>

#include <map>

using namespace lexiflip;

namespace {

struct Fake_Images {
	double now = 0;
	std::vector<std::string> loads;
	std::vector<ALLEGRO_BITMAP *> destroyed;
	std::map<std::string, ALLEGRO_BITMAP *> made;

	Image_Cache cache{[this](const std::string &name) {
		                  loads.push_back(name);
		                  // Distinct fake handles; the cache only stores and hands them back.
		                  auto *handle = reinterpret_cast<ALLEGRO_BITMAP *>(0x1000 + 16 * loads.size());
		                  made[name] = handle;
		                  return handle;
	                  },
	                  [this](ALLEGRO_BITMAP *b) { destroyed.push_back(b); }, [this] { return now; }};

	void use(const std::string &name)
	{
		now += 0.01;
		cache.get(name);
	}
};

} // namespace

TEST(Lexiflip_Image_Cache, GoingFromTheTitleToAGameDropsTheTitleBackground)
{
	Fake_Images f;
	for (const char *name : {"title1.jpg", "title2.png", "type1.jpg", "type2.png", "title1.jpg", "title2.png"}) {
		f.use(name); // the fade to the choice screen draws both screens
	}
	f.use("type1.jpg");
	f.use("type2.png");
	f.use("game1.jpg");
	EXPECT_EQ(f.loads.size(), 5u);
	f.use("game2.png"); // the sixth image: the title's background was used least recently
	EXPECT_EQ(f.destroyed, std::vector<ALLEGRO_BITMAP *>{f.made["title1.jpg"]});
	EXPECT_EQ(f.cache.names(), (std::vector<std::string>{"title2.png", "type1.jpg", "type2.png", "game1.jpg", "game2.png"}));
}

TEST(Lexiflip_Image_Cache, ALookupRefreshesAnImageAndTiesGoToTheEarliest)
{
	Fake_Images f;
	for (const char *name : {"a", "b", "c", "d", "e"}) {
		f.cache.get(name); // all at time 0
	}
	f.now = 1;
	EXPECT_EQ(f.cache.get("a"), f.made["a"]);
	f.cache.get("f");
	EXPECT_EQ(f.destroyed, std::vector<ALLEGRO_BITMAP *>{f.made["b"]});
	EXPECT_EQ(f.loads.size(), 6u);
	f.cache.get("a");
	EXPECT_EQ(f.loads.size(), 6u);
}
