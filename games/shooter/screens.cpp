// The shooter's screen base and its five screens.
#include "shooter/screens.h"

#include "shooter/arena_draw.h"
#include "widgets/shooter/checkbox.h"
#include "shooter/loop.h"
#include "shooter/program.h"

#include "arena/view.h"

#include "audio/mml.h"
#include "content/font.h"
#include "core/text.h"
#include "gfx/draw_state.h"
#include "gfx/gfx.h"
#include "gfx/primitives.h"
#include "gui/input.h"
#include "lattice/lattice.h"
#include "widgets/text_button.h"

#include <algorithm>

namespace glimmerfall {

namespace {

// Lays out and runs the shooter's menus. Most screens build a column of controls in a Lattice,
// which GLF_GUI's handlers drive; they then react to pressed or changed controls, while the
// high-score and initials screens read the bindings themselves. A screen changes to another by
// pushing the new one and then calling exit on itself, and the shared Shooter carries the game,
// scores, sounds and key bindings between them. Sizes and positions derive from layout_unit of the
// screen height, so they follow the window. Text helpers accept a null font and draw nothing.
void draw_text(zin::gfx::Font *font, SDL_Color colour, const std::string &text, float x, float y)
{
	if (font) {
		font->draw(colour, text, {x, y}, true, false, true, false);
	}
}

// A missing font counts as width 0, so the callers' centring sums still work.
int text_width(zin::gfx::Font *font, const std::string &text)
{
	return font ? font->get_text_width(text, true, true) : 0;
}

// A column of controls centred under the heading; its height is nominal (the controls may run
// past it: nothing clips to it).
Lattice_Widget *make_column(Lattice_Widget *root, int height)
{
	auto *column = new Lattice_Widget(zin::plinth::real_screen_size.w / 2, height);
	column->set_centre_x(true);
	column->set_parent(root);
	// The heading is drawn 1.5 units from the top and the controls start at 3.5: with a unit of 40
	// that is 60 and 140.
	column->set_padding_top(static_cast<int>(3.5f * layout_unit(zin::plinth::screen_size.h)));
	return column;
}

// Adds a control to a column: each starts a new line, and all but the last keep 5 pixels below.
template <typename Control>
void add_to_column(Lattice_Widget *column, std::initializer_list<Control *> controls)
{
	bool first = true;
	for (Control *c : controls) {
		c->set_parent(column);
		// The first control must not break the line, as it already stands at the top of the
		// column.
		c->set_break_line(!first);
		first = false;
	}
	// Needs at least one control: with an empty list, `it + 1` would step past the end.
	for (auto it = controls.begin(); it + 1 != controls.end(); ++it) {
		(*it)->set_padding_bottom(5);
	}
}

// The resize rule of the screens with controls: the column and every control half the new
// width, the controls refitted to the font, the layout done again at the new size.
template <typename Control>
void resize_column(Lattice *lattice, Lattice_Widget *column, std::initializer_list<Control *> controls,
	zin::util::Size<int> size)
{
	// The padding was worked out from the old height, so it is computed again before the layout.
	column->set_padding_top(static_cast<int>(3.5f * layout_unit(zin::plinth::screen_size.h)));
	column->set_width(size.w / 2);
	for (Control *c : controls) {
		// The refit to the font comes first and the width second, so that the half-window width is
		// the one that stays.
		c->set_size();
		c->set_width(size.w / 2);
	}
	lattice->resize(size.w, size.h);
	lattice->layout();
}

} // namespace

// The sliding style is chosen only for a screen with a transition; the screens opened in this
// program all pass false.
GLF_GUI::GLF_GUI(Shooter &shooter, bool transition) : shooter(shooter)
{
	set_transition(transition);
	if (transition) {
		use_slide_vertical_transition(true);
	}
}

// Worked out on each call instead of being stored, so drawing follows a resize without further
// steps.
int GLF_GUI::unit()
{
	return layout_unit(zin::plinth::screen_size.h);
}

void GLF_GUI::draw_backdrop(int text_id)
{
	const int u = unit();
	const zin::util::Size<int> screen = zin::plinth::screen_size;
	draw_crystal({static_cast<float>(u), static_cast<float>(screen.h - 2 * u)}, 0.75f * screen.h, 0, 6, 0.25f);
	zin::gfx::Font *font = shooter.title_font.get();
	const std::string heading = shooter.text(text_id);
	// Half the text width is taken off the middle: on a 1280 wide screen a heading 400 wide starts
	// at 440.
	const float tw = static_cast<float>(text_width(font, heading));
	// Nine copies, each shifted by at most one pixel both ways, thicken the strokes by a pixel on
	// every side.
	for (int dy = -1; dy <= 1; dy++) {
		for (int dx = -1; dx <= 1; dx++) {
			draw_text(font, YELLOW, heading, 0.5f * screen.w - 0.5f * tw + dx, 1.5f * u + dy);
		}
	}
}

// The same two bindings that event_rule uses for pausing. One press can therefore reach both a
// screen and the rule, and was_paused keeps them apart.
bool GLF_GUI::is_back(const Lattice_Event *event) const
{
	return (event->type == EVENT_KEY_DOWN && event->keyboard.code == shooter.key_back) ||
		(event->type == EVENT_JOY_DOWN && event->joystick.button == shooter.joy_back);
}

bool GLF_GUI::is_action(const Lattice_Event *event) const
{
	return (event->type == EVENT_KEY_DOWN && event->keyboard.code == shooter.key_action) ||
		(event->type == EVENT_JOY_DOWN && event->joystick.button == shooter.joy_action);
}

// ---- Title -------------------------------------------------------------------------------

Title_GUI::Title_GUI(Shooter &shooter, bool transition) : GLF_GUI(shooter, transition)
{
	// Playing the title music belongs to construction, so every route back to the title starts it
	// without the caller's help.
	shooter.play_music("music/title_prerendered.mml");
	auto *root = new Lattice_Widget(1.0f, 1.0f);
	const int half = zin::plinth::real_screen_size.w / 2;
	column = make_column(root, 3 * unit() + 10);
	start_button = new Widget_Text_Button(shooter.text(0), half);
	high_scores_button = new Widget_Text_Button(shooter.text(10), half);
	settings_button = new Widget_Text_Button(shooter.text(1), half);
	quit_button = new Widget_Text_Button(shooter.text(2), half);
	add_to_column(column, {start_button, high_scores_button, settings_button, quit_button});
	// Joins the two ends of the column: up from the first button reaches the last, and down from
	// the last reaches the first.
	start_button->set_up_widget(quit_button);
	quit_button->set_down_widget(start_button);
	const zin::util::Size<int> screen = zin::plinth::screen_size;
	gui = new Lattice(root, screen.w, screen.h);
	gui->set_focus(start_button);
}

// Indices follow the order on screen: 0 start, 1 high scores, 2 settings, 3 quit. Any other index
// leaves the focus on the start button. The settings screen returns with 2, and the high-score
// screen with the index it was given.
void Title_GUI::focus_button(int index)
{
	Widget_Text_Button *buttons[] = {start_button, high_scores_button, settings_button, quit_button};
	if (index >= 0 && index < 4) {
		gui->set_focus(buttons[index]);
	}
}

void Title_GUI::handle_event(Lattice_Event *event)
{
	if (is_transitioning()) {
		return;
	}
	// Leaves without opening another screen. With no game running, loop then finds nothing left
	// and the program ends.
	if (is_back(event)) {
		shooter.play_button();
		exit();
		return;
	}
	GLF_GUI::handle_event(event);
}

void Title_GUI::update()
{
	GLF_GUI::update();
	// The presses are read once per update, after the base class has run, and the else chain lets
	// a single button act.
	if (quit_button->pressed()) {
		exit();
	}
	else if (start_button->pressed()) {
		// The arena must exist before this screen closes, or loop would see no screen and no game
		// and return.
		shooter.new_game();
		shooter.play_music("music/game_prerendered.mml");
		exit();
	}
	else if (high_scores_button->pressed()) {
		// The 1 brings the focus back to the high-scores button on return.
		push_screen(new HighScore_GUI(shooter, false, 1));
		exit();
	}
	else if (settings_button->pressed()) {
		push_screen(new Settings_GUI(shooter, false));
		exit();
	}
}

void Title_GUI::draw()
{
	draw_backdrop(3);
	const zin::util::Size<int> screen = zin::plinth::screen_size;
	zin::gfx::Font *font = shooter.small_font.get();
	const std::string footer = shooter.text(4);
	draw_text(font, YELLOW, footer, 0.5f * screen.w - 0.5f * text_width(font, footer), screen.h - 1.5f * unit());
	GLF_GUI::draw();
}

void Title_GUI::resize(zin::util::Size<int> new_size)
{
	resize_column(gui, column, {start_button, high_scores_button, settings_button, quit_button}, new_size);
}

// ---- Settings ----------------------------------------------------------------------------

Settings_GUI::Settings_GUI(Shooter &shooter, bool transition) : GLF_GUI(shooter, transition)
{
	auto *root = new Lattice_Widget(1.0f, 1.0f);
	const int half = zin::plinth::real_screen_size.w / 2;
	column = make_column(root, 2 * unit() + 5);
	// Any volume other than zero shows as ticked. A volume of 0.3 is left alone until the box is
	// used; unticking then gives 0.0 and ticking again 1.0, not 0.3.
	music_checkbox = new Widget_Checkbox(zin::plinth::music_volume != 0.0, shooter.text(5), half);
	sfx_checkbox = new Widget_Checkbox(zin::plinth::sfx_volume != 0.0, shooter.text(6), half);
	fullscreen_checkbox = new Widget_Checkbox(zin::gfx::is_fullscreen(), shooter.text(7), half);
	rumble_checkbox = new Widget_Checkbox(shooter.arena.rumble_enabled, shooter.text(12), half);
	add_to_column(column, {music_checkbox, sfx_checkbox, fullscreen_checkbox, rumble_checkbox});
	music_checkbox->set_up_widget(rumble_checkbox);
	rumble_checkbox->set_down_widget(music_checkbox);
	const zin::util::Size<int> screen = zin::plinth::screen_size;
	gui = new Lattice(root, screen.w, screen.h);
	gui->set_focus(music_checkbox);
}

void Settings_GUI::handle_event(Lattice_Event *event)
{
	if (is_transitioning()) {
		return;
	}
	if (is_back(event)) {
		// The new title screen gets its focus on the settings button, index 2. The settings are
		// written here at once, without the delay used for the full-screen key.
		push_screen(new Title_GUI(shooter, false))->focus_button(2);
		shooter.play_button();
		shooter.write_settings();
		exit();
		return;
	}
	// The states from before the routing. Comparing them afterwards shows which box this event
	// changed, so only that setting is touched.
	const bool music = music_checkbox->is_checked();
	const bool sfx = sfx_checkbox->is_checked();
	const bool fullscreen = fullscreen_checkbox->is_checked();
	const bool rumble = rumble_checkbox->is_checked();
	GLF_GUI::handle_event(event);
	if (music_checkbox->is_checked() != music) {
		zin::plinth::music_volume = music_checkbox->is_checked() ? 1.0 : 0.0;
		// The music may be absent. A playing piece has its own master volume and needs telling,
		// besides the global setting.
		if (zin::plinth::music) {
			zin::plinth::music->set_master_volume(static_cast<float>(zin::plinth::music_volume));
		}
	}
	if (sfx_checkbox->is_checked() != sfx) {
		zin::plinth::sfx_volume = sfx_checkbox->is_checked() ? 1.0 : 0.0;
	}
	// A changed box only queues the switch, so is_fullscreen still gives the old mode during this
	// call. That is why the correction below is in the else branch: it would undo the tick at
	// once. It serves the case where the mode changed by other means, such as the key, and brings
	// the box into line at the next event.
	if (fullscreen_checkbox->is_checked() != fullscreen) {
		gen_f11();
	}
	else if (fullscreen_checkbox->is_checked() != zin::gfx::is_fullscreen()) {
		fullscreen_checkbox->set_checked(zin::gfx::is_fullscreen());
	}
	if (rumble_checkbox->is_checked() != rumble) {
		shooter.arena.rumble_enabled = !shooter.arena.rumble_enabled;
		// Turning rumble on gives one rumble straight away; turning it off gives none.
		if (shooter.arena.rumble_enabled) {
			zin::input::rumble(250, -1);
		}
	}
}

void Settings_GUI::draw()
{
	draw_backdrop(1);
	GLF_GUI::draw();
}

void Settings_GUI::resize(zin::util::Size<int> new_size)
{
	resize_column(gui, column, {music_checkbox, sfx_checkbox, fullscreen_checkbox, rumble_checkbox}, new_size);
}

// ---- Pause -------------------------------------------------------------------------------

Pause_GUI::Pause_GUI(Shooter &shooter, bool transition) :
	GLF_GUI(shooter, transition), saved_music_volume(static_cast<float>(zin::plinth::music_volume))
{
	// The initialiser above saved the volume before this line halves it: 1.0 is kept and 0.5 is
	// used while paused. Every way out must put the saved value back, or the next pause would
	// halve it again.
	zin::plinth::music_volume = zin::plinth::music_volume * 0.5;
	shooter.play_music("music/pause_prerendered.mml");
	auto *root = new Lattice_Widget(1.0f, 1.0f);
	const int half = zin::plinth::real_screen_size.w / 2;
	column = make_column(root, 2 * unit() + 5);
	resume_button = new Widget_Text_Button(shooter.text(8), half);
	quit_button = new Widget_Text_Button(shooter.text(2), half);
	add_to_column(column, {resume_button, quit_button});
	resume_button->set_up_widget(quit_button);
	quit_button->set_down_widget(resume_button);
	const zin::util::Size<int> screen = zin::plinth::screen_size;
	gui = new Lattice(root, screen.w, screen.h);
	gui->set_focus(resume_button);
}

// The volume is restored before the game music starts, and the clock runs again only as the screen
// closes.
void Pause_GUI::resume()
{
	zin::plinth::music_volume = saved_music_volume;
	shooter.play_music("music/game_prerendered.mml");
	shooter.clock.unpause_timers();
	exit();
}

void Pause_GUI::handle_event(Lattice_Event *event)
{
	if (is_transitioning()) {
		return;
	}
	// Does the steps of resume and plays the button sound as well. Unpausing here, during the
	// routing, is the case for which the event rule checks was_paused.
	if (is_back(event)) {
		zin::plinth::music_volume = saved_music_volume;
		shooter.play_music("music/game_prerendered.mml");
		shooter.play_button();
		shooter.clock.unpause_timers();
		exit();
		return;
	}
	GLF_GUI::handle_event(event);
}

void Pause_GUI::update()
{
	GLF_GUI::update();
	// The volume goes back first, because the title screen's constructor starts its own music. The
	// clock is unpaused although the game has ended, so it does not stay frozen for the next one.
	if (quit_button->pressed()) {
		zin::plinth::music_volume = saved_music_volume;
		shooter.end_game();
		push_screen(new Title_GUI(shooter, false));
		shooter.clock.unpause_timers();
		exit();
	}
	else if (resume_button->pressed()) {
		resume();
	}
}

void Pause_GUI::draw()
{
	// draw_frame has already drawn the arena, and this covers it while the game is paused.
	zin::gfx::clear(zin::plinth::black);
	draw_backdrop(9);
	GLF_GUI::draw();
}

void Pause_GUI::resize(zin::util::Size<int> new_size)
{
	resize_column(gui, column, {resume_button, quit_button}, new_size);
}

// ---- High scores -------------------------------------------------------------------------

HighScore_GUI::HighScore_GUI(Shooter &shooter, bool transition, int return_focus) :
	GLF_GUI(shooter, transition), return_focus(return_focus)
{
}

void HighScore_GUI::handle_event(Lattice_Event *event)
{
	if (is_transitioning()) {
		return;
	}
	// Either binding leaves the table, so there is no control to focus and no Lattice is built.
	if (is_back(event) || is_action(event)) {
		shooter.play_button();
		push_screen(new Title_GUI(shooter, false))->focus_button(return_focus);
		exit();
		return;
	}
	GLF_GUI::handle_event(event);
}

void HighScore_GUI::draw()
{
	draw_backdrop(10);
	zin::gfx::Font *font = zin::plinth::font;
	if (!font) {
		return;
	}
	const int u = unit();
	const float w = static_cast<float>(zin::plinth::screen_size.w);
	// The name column is as wide as three letters A, whatever the names hold, so that all scores
	// start at the same x.
	const float name_width = static_cast<float>(text_width(font, "AAA"));
	float score_width = 0;
	for (const Score &s : shooter.scores) {
		score_width = std::max(score_width, static_cast<float>(text_width(font, score_text(s.score))));
	}
	const float gap = static_cast<float>(static_cast<int>(name_width + u / 5.0f));
	const float spacing = 0.5f * u;
	// Centres name column, space and widest score as one block. With a name width of 60, a unit of
	// 40 and scores 100 wide, the gap is 68 and the spacing 20: on a 1280 wide screen names start
	// at 546, scores at 634, and the block ends at 734.
	const float x0 = 0.5f * w - 0.5f * static_cast<int>(score_width + gap + spacing);
	const int rows = static_cast<int>(shooter.scores.size());
	for (int i = 0; i < rows; i++) {
		// The table is stored lowest first, so the rows are placed in reverse: with ten rows 30
		// high and a unit of 40, entry 0 lies at 410 and entry 9 at 140, the top.
		const float y = static_cast<float>(font->get_height() * (rows - 1 - i)) + 3.5f * u;
		draw_text(font, YELLOW, shooter.scores[i].name, x0, y);
		draw_text(font, YELLOW, score_text(shooter.scores[i].score), x0 + gap + spacing, y);
	}
	GLF_GUI::draw();
}

// ---- Initials ----------------------------------------------------------------------------

char next_initial(char c)
{
	// The letters and then the digits form one ring of 36: Z goes to 0 and 9 back to A. The
	// character given must already be in the ring, as the plain step is taken for anything else.
	if (c == 'Z') {
		return '0';
	}
	if (c == '9') {
		return 'A';
	}
	return static_cast<char>(c + 1);
}

// The exact reverse of next_initial: A goes to 9 and 0 to Z, so one step up and one down give the
// same character again.
char previous_initial(char c)
{
	if (c == 'A') {
		return '9';
	}
	if (c == '0') {
		return 'Z';
	}
	return static_cast<char>(c - 1);
}

Initials_GUI::Initials_GUI(Shooter &shooter, bool transition) : GLF_GUI(shooter, transition) {}

void Initials_GUI::handle_event(Lattice_Event *event)
{
	if (is_transitioning()) {
		return;
	}
	// The first two presses confirm a letter and move on; the third, at position 2, records the
	// score and leaves. No other input closes this screen.
	if (is_action(event)) {
		shooter.play_button();
		if (position == 2) {
			// The arena has been freed by now, but its score is still read from the shooter. The
			// table is written before the high-score screen opens.
			record_score(shooter.scores, get_initials(), shooter.arena.score);
			shooter.write_scores();
			push_screen(new HighScore_GUI(shooter, false, 0));
			exit();
		}
		else {
			position++;
		}
		return;
	}
	if (is_back(event)) {
		shooter.play_button();
		// Clears the current letter and steps back without touching the one before: "KMB" at
		// position 2 becomes "KMA" at position 1. At position 0 it only clears.
		initials[position] = 'A';
		position = std::max(position - 1, 0);
		return;
	}
	// Focus moves change the letter and stop here, since there are no controls to move between.
	// The sound plays for every direction, although only up and down alter anything.
	if (event->type == EVENT_FOCUS) {
		if (event->focus.direction == FOCUS_UP) {
			initials[position] = next_initial(initials[position]);
		}
		else if (event->focus.direction == FOCUS_DOWN) {
			initials[position] = previous_initial(initials[position]);
		}
		if (zin::plinth::widget_sfx) {
			zin::plinth::widget_sfx->play(false);
		}
		return;
	}
	GLF_GUI::handle_event(event);
}

void Initials_GUI::draw()
{
	draw_backdrop(11);
	zin::gfx::Font *font = zin::plinth::font;
	const int u = unit();
	const float w = static_cast<float>(zin::plinth::screen_size.w);
	// Three boxes of one unit with two gaps of an eighth: a unit of 40 gives 130. On a 1280 wide
	// screen the boxes start at 575, 620 and 665, and the last ends at 705, as far from the middle
	// as the first.
	const int row = static_cast<int>(3 * u + 2 * 0.125f * u);
	const float x0 = 0.5f * w - 0.5f * row;
	const float y = 3.5f * u;
	// The width of "A" serves to centre every character, so all of them start at the same offset
	// within their box.
	const int letter = text_width(font, "A");
	const int height = font ? font->get_height() : 0;
	for (int i = 0; i < 3; i++) {
		const float x = x0 + i * u + 0.125f * u * i;
		zin::gfx::draw_filled_rectangle(YELLOW, {x, y}, {static_cast<float>(u), static_cast<float>(u)});
		const bool current = i == position;
		if (current) {
			// Cuts the middle out of the yellow box and leaves a frame an eighth of a unit wide: 5
			// pixels around a black field of 30 when the unit is 40. The letter is then yellow on
			// black instead of black on yellow.
			zin::gfx::draw_filled_rectangle(zin::plinth::black, {x + u / 8, y + u / 8}, {0.75f * u, 0.75f * u});
		}
		const std::string c(1, initials[i]);
		for (int dy = -1; dy <= 1; dy++) {
			for (int dx = -1; dx <= 1; dx++) {
				draw_text(font, current ? YELLOW : zin::plinth::black, c, x + u / 2 - letter / 2 + dx,
					y + u / 2 - height / 2 + dy);
			}
		}
	}
	GLF_GUI::draw();
}

} // namespace glimmerfall
