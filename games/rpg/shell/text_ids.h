// Translation ids that more than one of Bramblet's files names (the game's and its tests'), one
// name each, kept in one place so the files agree; an id that one file alone names stays beside
// its use. The data (data/bramblet/text) holds the texts under the same numbers.
#pragma once

namespace bramblet {

// People's names: each speaks under it, and where one is also an enemy, a shopkeeper or the
// party's leader on the map, that is named by the same text.
constexpr int name_pleasant = 15;  // the lead, and the leader's mark on the map page
constexpr int name_tom = 16;
constexpr int name_frances = 27;
constexpr int name_sensei = 193;   // the master, speaking and as the enemy
constexpr int name_octo = 258;     // the octopus, speaking and as the enemy
constexpr int name_tik = 289;
constexpr int name_tok = 290;      // tok, speaking and as the shopkeeper of the shop's question
constexpr int name_chilly = 419;   // speaking and as the enemy
constexpr int name_wit = 476;
constexpr int name_bumper = 546;
constexpr int name_big_tuna = 562; // speaking and as the enemy

// An enemy's name: the puddle, and the aura that shows it.
constexpr int text_puddle = 13;

// "The bag is full": a find or a purchase that does not fit.
constexpr int text_no_room = 4;
// "Options": the title's and the pause menu's button, and the options screen's heading.
constexpr int text_options = 50;
// "Quit": the title's and the pause menu's button.
constexpr int text_quit = 51;
// The save slots' questions: what to do with a slot, and the difficulty and battle mode of a new
// game.
constexpr int text_load = 62;
constexpr int text_autosaves = 63;
constexpr int text_erase = 64;
constexpr int text_easy = 71;
constexpr int text_normal = 72;
constexpr int text_hard = 73;
constexpr int text_strict = 372;
constexpr int text_relaxed = 373;
// "OK": the buttons of the message, number and battle pop-up dialogs.
constexpr int text_ok = 69;
// The pause menu's caption and its buttons, which are the headings of their pages too.
constexpr int text_practice = 130;
constexpr int text_menu = 140;
constexpr int text_items = 141;
constexpr int text_armour = 142;
constexpr int text_stats = 148;
// A member's points and numbers, on the pause pages, the battle pop-ups and the battle's bars.
constexpr int text_hp = 144;
constexpr int text_mp = 145;
constexpr int text_attack = 146;
constexpr int text_defence = 147;
// The items page of a bag with nothing in it, and the shop buying from such a bag.
constexpr int text_nothing_to_sell = 153;
// "Press": before a button's name in the hints of the battle and the practice.
constexpr int text_press = 162;
// The battle's turn entry: its three choices, and its notes.
constexpr int text_battle_moves = 169;
constexpr int text_battle_items = 170;
constexpr int text_battle_stats = 181;
constexpr int text_no_items = 174;
constexpr int text_no_moves = 375;
constexpr int text_first_move = 409;
constexpr int text_already_acting = 573;
// The note of a blow the red wasp dodged.
constexpr int text_wasp_dodged = 366;
// The shop's page: the purse, the buying heading and what the bag holds of a good.
constexpr int text_gold = 284;
constexpr int text_buy_heading = 285;
constexpr int text_owned = 292;
// The shopkeepers' question, its three answers and the replies.
constexpr int text_buy = 293;
constexpr int text_sell = 294;
constexpr int text_nothing = 295;
constexpr int text_shop_question = 296;
constexpr int text_shop_sells = 297;
constexpr int text_shop_buys = 298;
constexpr int text_shop_parting = 299;
// The end of the battle pop-up's hint to strike every enemy at once.
constexpr int text_to_strike_all = 451;
// A save that can't be read: the slot's mark and the load's message.
constexpr int text_damaged = 516;
// The practice page's last row.
constexpr int text_free_practice = 520;

} // namespace bramblet
