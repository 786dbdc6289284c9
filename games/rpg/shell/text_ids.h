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

// "Puddle": the name of two enemy kinds, the puddle and the aura.
constexpr int text_puddle = 13;

// "The bag is full" (the framework's text): a purchase that does not fit.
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
constexpr int text_not_enough_mp = 230; // a format naming the move's cost
constexpr int text_already_acting = 573;
// The note of a blow the red wasp dodged.
constexpr int text_wasp_dodged = 366;
// The shop's questions of how many to trade and its refusal past the purse's limit, formats that
// take the numbers the shop gives them.
constexpr int text_confirm_buy = 282;
constexpr int text_confirm_sell = 283;
constexpr int text_gold_limit = 490;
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
// The language list's rows, found again by their text.
constexpr int text_english = 93;
constexpr int text_french = 94;
// The practice page's last row.
constexpr int text_free_practice = 520;

// The hints of the battles' brackets and the way back, shared by the master's lessons.
constexpr int text_back = 368;
constexpr int text_tip_before = 402;
constexpr int text_tip_after = 403;

// The credits' pages.
constexpr int text_made_by = 563;
constexpr int text_the_bramblet_team = 564;
constexpr int text_music_and_sound = 565;
constexpr int text_the_hedgerow_band = 566;
constexpr int text_special_thanks = 567;
constexpr int text_jellybean_goodest_boy = 568;
constexpr int text_and_you_for_playing = 569;
constexpr int text_the_end = 570;

// Lines of the story's scenes that a script and its tests both name, by their words.
constexpr int text_jellybean_fetch = 18;
constexpr int text_go_get_it_boy = 19;
constexpr int text_are_you_all_right = 20;
constexpr int text_hes_not_answering = 21;
constexpr int text_tom_is_fishing = 22;
constexpr int text_hang_on_jellybean = 23;
constexpr int text_the_well_is_deep = 24;
constexpr int text_the_south_road = 28;
constexpr int text_fine_ill_find = 29;
constexpr int text_tom_jellybean_fell = 32;
constexpr int text_down_the_well = 33;
constexpr int text_please_i_cant = 34;
constexpr int text_alright_alright_let = 35;
constexpr int text_to_the_well = 36;
constexpr int text_get_in_the_bucket = 44;
constexpr int text_and_who_lowers = 45;
constexpr int text_easy_now_easy = 46;
constexpr int text_whoa_the_ropes = 47;
constexpr int text_tom_tom_wake = 75;
constexpr int text_blergh_i_think = 76;
constexpr int text_where_are_we = 77;
constexpr int text_caves_the_old = 78;
constexpr int text_then_jellybean_could = 79;
constexpr int text_lets_keep_moving = 80;
constexpr int text_jellybean_wait = 81;
constexpr int text_hes_faster_than_us = 82;
constexpr int text_ho_ho_visitors = 194;
constexpr int text_who_are_you = 195;
constexpr int text_a_dog_many = 196;
constexpr int text_is_that_a_threat = 197;
constexpr int text_it_is_a_lesson = 198;
constexpr int text_we_can_handle = 199;
constexpr int text_can_you_show = 200;
constexpr int text_he_wants_to_fight = 201;
constexpr int text_hyaah_defend_yourselves = 202;
constexpr int text_too_hasty_breathe = 221;
constexpr int text_well_done_ready = 222;
constexpr int text_that_old_man = 223;
constexpr int text_he_wasnt_even = 224;
constexpr int text_hmph_then_go = 225;
constexpr int text_are_you_in_one_piece = 241;
constexpr int text_the_bridge_wasnt = 242;
constexpr int text_its_so_dark = 246;
constexpr int text_jellybean_over_here = 272;
constexpr int text_then_take_these = 313;
constexpr int text_hot_isnt = 319;
constexpr int text_we_cant_go = 325;
constexpr int text_see_that_channel = 326;
constexpr int text_now_go_go = 329;
constexpr int text_made_it_nobody = 330;
constexpr int text_same_as_before = 331;
constexpr int text_hes_always_dropping = 348;
constexpr int text_in_a_fight = 405;
constexpr int text_hey_big_fellow = 410;
constexpr int text_thats_it_chilly = 418;
constexpr int text_brrr_im_all = 422;
constexpr int text_told_you_wed = 423;
constexpr int text_watch_your_step = 437;
constexpr int text_wait_do_you_hear = 453;
constexpr int text_thats_him_welcome = 475;
constexpr int text_okay_okay_no = 545;
constexpr int text_the_big_tuna_is_beaten = 574;
constexpr int text_what_a_trip = 575;
constexpr int text_lets_go_home = 576;
constexpr int text_race_you_back = 577;

} // namespace bramblet
