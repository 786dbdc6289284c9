// Clicks and ticks of every screen, and the transitions between them. The music plays on the
// title only: every button that leaves the title stops it, every way back starts it anew.
#include "words/screens.h"

namespace lexiflip {

namespace {

// The music stops before the switch because the fade blocks; stopped afterwards, it would play on
// through the fade.
void leave_title(Game &game, Services &services, Screen_Id to)
{
	services.play_click();
	if (game.settings.sound_on) {
		services.stop_music();
	}
	services.switch_screen(to);
}

void back_to_title(Game &game, Services &services)
{
	if (game.settings.sound_on) {
		services.start_music();
	}
	services.switch_screen(Screen_Id::title);
}

// The next letter of the game: drawn here in a local game, dealt by the server otherwise.
int next_letter(Game &game, Services &services)
{
	// A failed read from the server arrives here as a negative value, so whoever takes a letter in
	// an internet game has to check it before relying on it.
	return game.local_mode ? draw_local_letter() : receive_letter(services.server());
}

// An internet game ends early on any failed exchange.
void internet_failure(Game &game, Services &services)
{
	services.show_error();
	services.server().end();
	back_to_title(game, services);
}

// The internet table on an open connection; on failure the error has been shown and the
// connection ended.
bool fetch_internet_scores(Game &game, Services &services)
{
	// Success leaves the connection open for the caller to end. If only the dropped fields after
	// the rows fail, this still returns false, although `internet_scores` already holds the new
	// rows.
	if (read_internet_table(services.server(), game.internet_scores) != Table_Read::ok) {
		services.show_error();
		services.server().end();
		return false;
	}
	return true;
}

void title_on_click(Game &game, Services &services, int mx, int my)
{
	if (buttons::play.hit(mx, my)) {
		// The choice screen serves both playing and the tables, so the flag is set on both paths
		// before the switch; a value from an earlier visit would otherwise decide what its buttons
		// do.
		game.choice_for_scores = false;
		leave_title(game, services, Screen_Id::choice);
	} else if (buttons::scores.hit(mx, my)) {
		game.choice_for_scores = true;
		leave_title(game, services, Screen_Id::choice);
	} else if (buttons::help.hit(mx, my)) {
		leave_title(game, services, Screen_Id::scoring);
	} else if (buttons::options.hit(mx, my)) {
		leave_title(game, services, Screen_Id::options);
	}
}

void choose_internet(Game &game, Services &services)
{
	game.local_mode = false;
	Server_Link &server = services.server();
	if (!game.choice_for_scores) {
		reset_board(game.board);
		game.entered_name.clear();
		int letter = -1;
		// Starting a game is one chain: connect, send "g", read "OK", read the first letter.
		// Whichever step fails, `letter` stays or becomes -1, and the player remains on the choice
		// screen after the error. On success the connection stays open, since every later move of
		// the game uses it.
		if (server.connect() && send_line(server, "g") && expect_ok(server)) {
			letter = receive_letter(server);
		}
		if (letter < 0) {
			services.show_error();
			server.end();
			return;
		}
		game.board.current_letter = letter;
		services.switch_screen(Screen_Id::online_game);
		return;
	}
	if (!server.connect()) {
		services.show_error();
		return;
	}
	// On success the connection is left open while the table is on show; the back button of that
	// screen ends it.
	if (fetch_internet_scores(game, services)) {
		services.switch_screen(Screen_Id::high_scores);
	}
}

void choose_local(Game &game, Services &services)
{
	// Set before the early return too, because clicks on later screens branch on this flag and not
	// on which screen is current.
	game.local_mode = true;
	if (game.choice_for_scores) {
		services.switch_screen(Screen_Id::high_scores);
		return;
	}
	reset_board(game.board);
	game.entered_name.clear();
	game.board.current_letter = next_letter(game, services);
	services.switch_screen(Screen_Id::local_game);
}

void choice_on_click(Game &game, Services &services, int mx, int my)
{
	if (buttons::internet.hit(mx, my)) {
		services.play_click();
		choose_internet(game, services);
	} else if (buttons::local.hit(mx, my)) {
		services.play_click();
		choose_local(game, services);
	} else if (buttons::choice_back.hit(mx, my)) {
		services.play_click();
		back_to_title(game, services);
	}
}

void end_local_game(Game &game, Services &services)
{
	// The last letter is already in its slot, and this shows the full board before the score
	// screen takes over.
	services.redraw();
	game.score_text = std::to_string(score_board(game.board, game.word_list));
	// Only tests whether the total would enter the table; nothing is inserted until a name has
	// been typed.
	game.made_high_score = local_rank(game.settings.local_scores, score_board(game.board, game.word_list)) >= 0;
	services.switch_screen(Screen_Id::score);
}

void end_internet_game(Game &game, Services &services)
{
	services.redraw();
	Server_Link &server = services.server();
	// After the last placement the server sends no further letter but a score field and then two
	// single characters. All of them must be read in this order.
	if (!receive_field(server, game.score_text)) {
		internet_failure(game, services);
		return;
	}
	int verdict = receive_char(server);
	// The second character is read only to take it off the stream, and its value matters only as a
	// sign of a failed read. It is not requested when the first read has already failed.
	int unused = verdict < 0 ? -1 : receive_char(server);
	if (verdict < 0 || unused < 0 || verdict == 'E') {
		internet_failure(game, services);
		return;
	}
	// "L" means no high score, and any verdict other than "L" or the "E" handled above counts as
	// one. The connection is ended only without a high score, because otherwise the name is still
	// to be sent over it.
	game.made_high_score = verdict != 'L';
	if (!game.made_high_score) {
		server.end();
	}
	services.switch_screen(Screen_Id::score);
}

void skip_letter(Game &game, Services &services)
{
	Board &board = game.board;
	if (!may_skip(board)) {
		services.play_error();
		return;
	}
	services.play_click();
	if (game.local_mode) {
		board.skip_count++;
		board.current_letter = draw_different_letter(board.current_letter);
		return;
	}
	Server_Link &server = services.server();
	// "3" takes the place of the word digit that a placement sends, so the server can tell a skip
	// from a move.
	if (!send_line(server, "3") || !expect_ok(server)) {
		internet_failure(game, services);
		return;
	}
	// Counted only after the server's "OK", so a failed exchange does not use up a skip.
	board.skip_count++;
	board.current_letter = receive_letter(server);
	if (board.current_letter < 0) {
		internet_failure(game, services);
	}
}

void place_letter(Game &game, Services &services, int slot)
{
	Board &board = game.board;
	// The letter goes into the slot before the server is asked. A failed exchange does not take it
	// back, but it ends the game, and `reset_board` runs before the next one starts.
	board.slots[slot].letter = board.current_letter;
	if (!game.local_mode) {
		Server_Link &server = services.server();
		// Only the word is sent, not the letter, which the server dealt itself.
		if (!send_line(server, std::to_string(word_digit(board, slot))) || !expect_ok(server)) {
			internet_failure(game, services);
			return;
		}
	}
	services.play_click();
	board.placed_count++;
	// Checked before the next letter is fetched: on a full board the server's next bytes are the
	// score, and reading a letter here would swallow its start.
	if (board.placed_count == slot_count) {
		if (game.local_mode) {
			end_local_game(game, services);
		} else {
			end_internet_game(game, services);
		}
		return;
	}
	board.current_letter = next_letter(game, services);
	if (board.current_letter < 0) {
		internet_failure(game, services);
	}
}

void game_on_click(Game &game, Services &services, int mx, int my)
{
	if (buttons::skip.hit(mx, my)) {
		skip_letter(game, services);
		return;
	}
	int slot = slot_at(game.board, mx, my);
	// A click beside the slots is ignored silently, while one on a slot that may not be used gets
	// the error sound.
	if (slot < 0) {
		return;
	}
	if (!may_place(game.board, slot)) {
		services.play_error();
		return;
	}
	place_letter(game, services, slot);
}

void score_on_click(Game &game, Services &services, int mx, int my)
{
	if (!game.continue_button.hit(mx, my)) {
		return;
	}
	services.play_click();
	if (game.made_high_score) {
		services.switch_screen(Screen_Id::name_entry);
	} else {
		back_to_title(game, services);
	}
}

void high_scores_on_click(Game &game, Services &services, int mx, int my)
{
	if (!buttons::scores_back.hit(mx, my)) {
		return;
	}
	services.play_click();
	// Reached from local tables as well, where no connection need be open; `end` then does
	// nothing.
	services.server().end();
	back_to_title(game, services);
}

void submit_name(Game &game, Services &services)
{
	if (game.local_mode) {
		insert_local_score(game.settings.local_scores, game.entered_name, score_board(game.board, game.word_list));
		services.switch_screen(Screen_Id::high_scores);
		return;
	}
	Server_Link &server = services.server();
	// The name travels on the connection kept open since the game. A failure is shown, but the
	// table is still fetched afterwards over a new connection.
	if (!send_line(server, game.entered_name) || !expect_ok(server)) {
		services.show_error();
	}
	server.end();
	bool fetched;
	if (server.connect()) {
		fetched = fetch_internet_scores(game, services);
	} else {
		services.show_error();
		fetched = false;
	}
	// A failed fetch has already ended the connection, so only the successful path ends it here.
	if (fetched) {
		server.end();
		services.switch_screen(Screen_Id::high_scores);
	} else {
		back_to_title(game, services);
	}
}

void name_entry_on_click(Game &game, Services &services, int mx, int my)
{
	int k = key_at(game.keys, mx, my);
	if (k < 0) {
		return;
	}
	services.play_click();
	if (game.keys[k].label == "<") {
		// `pop_back` on an empty string is undefined, so "<" with nothing typed does nothing more
		// than click.
		if (!game.entered_name.empty()) {
			game.entered_name.pop_back();
		}
		return;
	}
	game.entered_name += game.keys[k].label;
	// Draws the newest letter at once, since a fifth one leads straight to submission, which may
	// block on the server or a fade. There is no confirm key: the fifth character submits the
	// name.
	services.redraw();
	if (int(game.entered_name.size()) >= name_length) {
		submit_name(game, services);
	}
}

void options_on_click(Game &game, Services &services, int mx, int my)
{
	// All three buttons see the same click.
	if (game.on_button.hit(mx, my)) {
		game.settings.sound_on = true;
		services.play_click();
		game.on_lit = true;
	}
	if (game.off_button.hit(mx, my)) {
		game.settings.sound_on = false;
		game.on_lit = false;
	}
	if (buttons::options_back.hit(mx, my)) {
		services.play_click();
		// Switching sound on does not start the music by itself; it starts here, on the way back,
		// if the switch is on.
		back_to_title(game, services);
	}
}

void scoring_on_click(Game &game, Services &services, int mx, int my)
{
	if (buttons::scoring_back.hit(mx, my)) {
		services.play_click();
		back_to_title(game, services);
	} else if (buttons::scoring_help.hit(mx, my)) {
		services.play_click();
		services.switch_screen(Screen_Id::help);
	}
}

void help_on_click(Game &game, Services &services, int mx, int my)
{
	if (buttons::help_back.hit(mx, my)) {
		services.play_click();
		back_to_title(game, services);
	}
}

} // namespace

// Must run before these buttons can be used, since a button of zero size is never hit. The on and
// off pair is centred on x = 160 with a gap of 10: widths 60 and 70 put them at x = 90 and x =
// 160. Both take the on picture's height.
void layout_buttons(Game &game, int on_w, int on_h, int off_w, int continue_w, int continue_h)
{
	game.on_button = {160 - (on_w + off_w + 10) / 2, 364 - on_h / 2, on_w, on_h};
	game.off_button = {game.on_button.x + on_w + 10, game.on_button.y, off_w, on_h};
	game.continue_button = {160 - continue_w / 2, 408, continue_w, continue_h};
	game.on_lit = game.settings.sound_on;
}

void on_click(Game &game, Services &services, int mx, int my)
{
	// The screen is looked up once per click, so a handler that switches screens does not pass the
	// same click on to the new one.
	switch (game.current) {
		case Screen_Id::title: title_on_click(game, services, mx, my); break;
		case Screen_Id::choice: choice_on_click(game, services, mx, my); break;
		case Screen_Id::online_game:
		case Screen_Id::local_game: game_on_click(game, services, mx, my); break;
		case Screen_Id::score: score_on_click(game, services, mx, my); break;
		case Screen_Id::high_scores: high_scores_on_click(game, services, mx, my); break;
		case Screen_Id::name_entry: name_entry_on_click(game, services, mx, my); break;
		case Screen_Id::options: options_on_click(game, services, mx, my); break;
		case Screen_Id::scoring: scoring_on_click(game, services, mx, my); break;
		case Screen_Id::help: help_on_click(game, services, mx, my); break;
	}
}

void update_screen(Game &game)
{
	switch (game.current) {
		case Screen_Id::title:
		case Screen_Id::choice: update_smileys(game.decorations); break;
		case Screen_Id::score:
		case Screen_Id::name_entry:
		case Screen_Id::options:
			update_smileys(game.decorations);
			update_heading_wobble(game.decorations.heading);
			break;
		case Screen_Id::high_scores: update_heading_wobble(game.decorations.heading); break;
		// The two game screens, scoring and help have nothing to advance per tick.
		default: break;
	}
}

} // namespace lexiflip
