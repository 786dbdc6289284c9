// The widgets' default colours: taken from the engine palette and from the engine's white and black
// as they stand before the game replaces those two with its own palette entries for the rest of
// the run (pale ink on dark), which the widgets' defaults then no longer follow.
#include "rpg/shell/look.h"

#include "plinth/plinth.h"
#include "support/test_env.h"
#include "widgets/label.h"
#include "widgets/list.h"

#include <gtest/gtest.h>

namespace {

SDL_Color rgb(Uint8 r, Uint8 g, Uint8 b)
{
	return SDL_Color{r, g, b, 255};
}

bool same(SDL_Color a, SDL_Color b)
{
	return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

} // namespace

TEST(Widget_Colours, DefaultsComeFromThePaletteAndTheEnginesWhiteAndBlackBeforeTheSwap)
{
	using test_support::Scoped_Value;
	const SDL_Color white = rgb(255, 255, 255), black = rgb(0, 0, 0), clear = SDL_Color{0, 0, 0, 0};
	const Scoped_Value<SDL_Color> w(zin::plinth::white, white), k(zin::plinth::black, black),
		t(zin::plinth::transparent, clear);
	const Scoped_Value<SDL_Color> p30(zin::plinth::palette[30], rgb(30, 0, 0)), p31(zin::plinth::palette[31], rgb(31, 0, 0)),
		p33(zin::plinth::palette[33], rgb(33, 0, 0)), p34(zin::plinth::palette[34], rgb(34, 0, 0)),
		p39(zin::plinth::palette[39], rgb(39, 0, 0));

	bramblet::set_default_widget_colours();

	struct Case {
		const char *what;
		SDL_Color got;
		SDL_Color expected;
	};
	const Case cases[] = {
		{"list text 1", Widget_List::default_normal_text_colour1, rgb(34, 0, 0)},
		{"list text 2", Widget_List::default_normal_text_colour2, white},
		{"list shadow", Widget_List::default_text_shadow_colour, clear},
		{"list highlight 1", Widget_List::default_highlight_text_colour1, rgb(30, 0, 0)},
		{"list highlight 2", Widget_List::default_highlight_text_colour2, rgb(31, 0, 0)},
		{"list disabled 1", Widget_List::default_disabled_text_colour1, black},
		{"list disabled 2", Widget_List::default_disabled_text_colour2, black},
		{"list disabled shadow", Widget_List::default_disabled_text_shadow_colour, clear},
		{"label text", Widget_Label::default_text_colour, white},
		{"label shadow", Widget_Label::default_shadow_colour, clear},
		// The swap: the game's white and black from here on.
		{"engine white", zin::plinth::white, rgb(33, 0, 0)},
		{"engine black", zin::plinth::black, rgb(39, 0, 0)},
	};
	for (const Case &c : cases) {
		EXPECT_TRUE(same(c.got, c.expected)) << c.what << ": " << int(c.got.r) << "," << int(c.got.g) << ","
											 << int(c.got.b) << "," << int(c.got.a);
	}
}
