// The statistics page of the pause menu (see stats_menu.h).
#include "rpg/screens/stats_menu.h"

#include "rpg/screens/main_menu.h"
#include "rpg/shell/text_ids.h"

#include "content/font.h"
#include "gfx/primitives.h"
#include "plinth/plinth.h"
#include "rpg_framework/stats.h"
#include "widgets/colours.h"

#include <algorithm>

namespace bramblet {

namespace {

constexpr int text_luck = 362;
constexpr int gauge_width = 100;

} // namespace

Stats_Values member_stats_values(const trestle::Player_Stats &member)
{
	return {member.base.fixed.attack, member.base.fixed.defence + member.armour.stats.defence,
		member.base.fixed.get_extra(0)};
}

int gauge_value_gap(int width)
{
	// The gauge's frame (one pixel each side) and four pixels of air.
	return width + 2 + 4;
}

int gauge_fill(int value, int maximum, int width)
{
	if (maximum <= 0) {
		return 0;
	}
	const int fill = int(float(value) / float(maximum) * float(width));
	return std::clamp(fill, 0, width);
}

Stats_Menu_GUI::Stats_Menu_GUI()
{
	caption = menu_caption(translate(text_stats));
	auto *root = make_menu_root();
	gui = new Lattice(root, zin::plinth::screen_size.w, zin::plinth::screen_size.h);
}

void Stats_Menu_GUI::set_text() {}

void Stats_Menu_GUI::back()
{
	back_to_main_menu(FOCUS_STATS);
}

void Stats_Menu_GUI::draw_gauge(int x, int y, int width, int fill)
{
	zin::gfx::draw_filled_rectangle(zin::plinth::black, {float(x), float(y)}, {float(width + 2), 4.0f});
	SDL_Color first, second;
	get_gauge_colour(float(fill) / float(width), first, second);
	zin::gfx::draw_filled_rectangle(first, {float(x + 1), float(y + 1)}, {float(fill), 1.0f});
	zin::gfx::draw_filled_rectangle(second, {float(x + 1), float(y + 2)}, {float(fill), 1.0f});
}

void Stats_Menu_GUI::draw()
{
	Multiplayer_Menu_GUI::draw();
	zin::gfx::Font *font = zin::plinth::font;
	const std::vector<trestle::Player_Stats> &party = menu_party();
	if (font == nullptr || player_index < 0 || player_index >= int(party.size())) {
		return;
	}
	const trestle::Player_Stats &member = party[size_t(player_index)];
	const int p0 = first_portrait_size().h;
	const SDL_Color colour = zin::plinth::palette[34];
	auto draw_text = [&](const std::string &text, int x, int y) {
		font->draw(colour, text, {float(x), float(y)}, true, false, true, false);
	};
	font->enable_shadow(zin::plinth::palette[23], zin::gfx::Font::DROP_SHADOW);

	// The two gauge rows: each gauge starts after its own label, the value follows it on the same
	// line, and the line's letters stand centred on the gauge, so nothing is drawn over its fill.
	struct Gauge_Row {
		int text, value, maximum, y;
	};
	const Gauge_Row gauges[] = {{text_hp, member.base.hp, member.base.fixed.max_hp, p0 + 18},
		{text_mp, member.base.mp, member.base.fixed.max_mp, p0 + 33}};
	for (const Gauge_Row &row : gauges) {
		const std::string label = translate(row.text) + ": ";
		const int lw = font->get_text_width(label, true, true);
		draw_gauge(lw + 18, row.y + 2, gauge_width, gauge_fill(row.value, row.maximum, gauge_width));
		draw_text(label, 18, row.y + 1);
		const std::string value = std::to_string(row.value) + "/" + std::to_string(row.maximum);
		draw_text(value, lw + 18 + gauge_value_gap(gauge_width), row.y + 1);
	}

	// The three value rows, their values in one column after the widest label.
	const Stats_Values values = member_stats_values(member);
	const std::string labels[] = {translate(text_attack) + ": ", translate(text_defence) + ": ",
		translate(text_luck) + ": "};
	const int numbers[] = {values.attack, values.defence, values.luck};
	int widest = 0;
	for (const std::string &label : labels) {
		widest = std::max(widest, font->get_text_width(label, true, true));
	}
	for (int i = 0; i < 3; i++) {
		const int y = p0 + 49 + 15 * i;
		draw_text(labels[i], 18, y);
		draw_text(std::to_string(numbers[i]), 18 + widest, y);
	}
	font->disable_shadow();
}

} // namespace bramblet
