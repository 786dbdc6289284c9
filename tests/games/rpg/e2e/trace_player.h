// A player for the real Bramblet program that follows the game through its play trace (the program
// started with "+trace PATH"; the lines are described in games/rpg/shell/trace.h) and plays it with
// real X key events, as a person at the keyboard would. Its parts, each over the one before:
//
//   Trace            the trace file tailed (games/rpg/support/trace_reader.h): every line read so
//                    far, and what they tell now (the area, its walkability grid, the entities on
//                    it, the lead's tile and facing, the player's state, milestones, battles,
//                    chests, the party's points).
//   trace_program.h  starting, waiting, speech and questions, the slots' focus, pictures, saves;
//   trace_fighter.h  settling and fighting (with the scripted fighter's keys, scripted_fighter.h);
//   trace_walker.h   walking (the route planned by trace_route.h), exits, activating, chests;
//   pause_pages.h    the pause menu's save, items and belts pages, and shops.
//   Trace_Player_Test  the fixture (over `Bramblet_Program_Test`, bramblet_program.h):
//     start_program(place, args)     the program with a fresh trace, its title awaited
//     new_game(difficulty, strict)   a new game from the title: the first slot, the difficulty row,
//                                    strict button timing (moves typed) or the easy list
//     load_game(slot)                a saved game loaded from the title
//     wait_until(what, ready, s)     polls the trace until `ready()` holds, for up to `s` seconds;
//                                    fails the test with `what` and the trace's last lines otherwise
//     wait_state(prefix, s)          the state line starts with `prefix`
//     wait_line(kind, words, s)      a line of `kind` (with those first words) after the mark
//     mark()                         remembers where the trace is; `seen_since` / `wait_line` look
//                                    only at later lines
//     read_speech()                  the action key until no speech is open (any that opens in
//                                    the meantime is read too)
//     answer_yes_no(yes), choose(row) answer the question on top
//     settle(s)                      reads speeches, fights battles and waits out fades, scrolls
//                                    and scenes until the lead may walk again (or a question, a
//                                    screen, the credits, the title or a game over is up)
//     walk_to(x, y)                  walks the lead there with the arrow keys, one press a tile,
//                                    planned on the grid (breadth first around solid entities),
//                                    settling whatever interrupts and planning again when a step
//                                    is refused
//     walk_until(x, y, done)         the same, ending early once `done()` holds
//     walk_path({{x,y},...})         the same through each tile in turn
//     step_to_exit(x, y, area)       walks onto an exit tile and waits for the next area
//     activate(x, y)                 walks next to the tile, faces it and presses the action key
//     picture_next_battle(name)      the next fight pictured at its first turn menu, as
//                                    `area_picture` pictures a map
//     fight()                        a battle to its end with real keys: the turn menu's moves,
//                                    the move's buttons typed in time, the first target, the
//                                    after-battle messages; a member who is low is fed (or healed
//                                    with Heal, by a member who knows it), a fallen one given a
//                                    caramel; with `guard_level` set the party guards with Defend
//                                    when the enemies' attacks call for it; a lost battle fails
//                                    the test in lock step (on the wall clock it answers "lost")
//     wear_best_belts()              the pause menu's belts page: each member puts on the belt
//                                    that teaches it the most moves, back to the map
//     buy(row, count)                in a shop's list: `count` of row `row` bought
//     use_items(names, wants)        the pause menu's items page: each member given the first of
//                                    those items the bag holds while `wants` says it needs one
//     fill_up_points()               magic and hit points filled up from the bag before a boss
//     save_in_slot(slot)             the pause menu's save into slot 0..2 (answering the overwrite
//                                    question), back to the map
//     area_picture(name)             a screenshot of the map kept as `name`.png, checked not blank
//                                    and unlike the earlier ones
//     arrived(prefix, area)          the lead is on `area`: its picture as <prefix>_<area>.png
//     open_chest(x, y)               opens the chest there and reads what it gave
//     in_order(got, wanted)          whether milestones came in the story's order
//     use_save(file, slot)           before `start_program`: a save file the game wrote (a fixture)
//                                    put in slot 0..2 of the program's user folder, for `load_game`
//     use_typed_moves()              before `start_program`: the settings of a player who chose
//                                    strict button timing when the game began (a loaded game keeps
//                                    the settings' battle mode; the game's own default is the list)
//     keep_save(slot, name)          copies the save of slot 0..2 to saves/<name>.dat beside the
//                                    screenshots, to be committed as the next part's fixture
//
// The saves each part of the journey ends with are kept under tests/data/bramblet/saves/
// (BRAMBLET_SAVES_DIR in the tests), each the save the part before made and the next part starts
// from: "first_world_end.dat", the party at the first cave's east exit, entered into "cave2_1";
// "second_cave_end.dat", on the third cave's landing after the elevator's arrival;
// "third_cave_end.dat", beside the way out of Bumper's lair to the last hall. (Two more are written
// in process by the game's save code for the scene tests: "third_cave_start.dat", the landing
// before the elevator comes up, and "before_the_last_hall.dat", the lair's way out.) No part
// changes the save it starts from: the party fights with what the game gave it.
//
// A part of the journey as a test (see first_world_e2e_test.cpp):
//   use_save(std::filesystem::path(BRAMBLET_SAVES_DIR) / "first_world_end.dat", 0);
//   start_program(0);                       // its own place on the shared screen, 0..3
//   load_game(0);
//   settle();
//   step_to_exit({23, 6}, "cave2_2");       // battles and speeches on the way are dealt with
//   activate({5, 3});  settle();            // speak to someone, read what is said
//   ASSERT_TRUE(trace.has_milestone(17)) << trace.tail();
//   save_in_slot(1);  keep_save(1, "second_cave_end");
// Read the area's grid in the trace (the test's .trace.txt beside the screenshots) to find tiles.
//
//   Every wait has a time-out and fails with the trace's last lines; `wait_seconds` (from the base
//   fixture) is the default, generous for a loaded machine.
//
// Include gtest first (the X headers' macros would break it).
#pragma once

#include "games/rpg/e2e/pause_pages.h"

namespace bramblet_test {

using Trace_Player_Test = Trace_Pages_Test;

} // namespace bramblet_test
