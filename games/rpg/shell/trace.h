// The play trace: with the switch "+trace PATH" on its command line the game appends to PATH one
// line for every change a player could see, written and flushed as it happens, so that a test
// playing the real program can follow it without reading the picture. Without the switch nothing
// is opened and every call below returns at once. The lines are written by the play library's
// watcher (rpg/play/trace_watch.h), which looks at the running game once per logic tick.
//
// Every line is "<ms> <kind> <words...>": the engine's clock in milliseconds, a kind, and words
// separated by single spaces; texts that may hold spaces are written last as key=value with every
// space, line break and backslash escaped ("\s", "\n", "\\"). Kinds:
//
//   area NAME W H                    the party entered area NAME of W x H tiles; the H lines after
//   row Y CELLS                      it give row Y of the tile map, one character a tile: '#' solid,
//                                    '.' free (entities are not in it, see "entity"); a row whose
//                                    tiles a scene changes later (a bridge raised) comes again
//   entity NAME X Y SOLID            a map entity other than the party stands on tile (X, Y) now
//                                    (on entering an area and whenever it changes tile); SOLID is
//                                    1 when the party can't walk through it
//   gone NAME                        that entity left the area
//   lead X Y DIR                     the lead stands (not moving) on (X, Y) facing DIR (up, down,
//                                    left, right): on every arrival, on turning where it stands, and
//                                    on entering an area
//   state WHAT [key=value...]        what the player is in now, written on every change:
//     title                            the title screen
//     screen CLASS                     another screen or dialog on top (its class name); a screen
//                                      that is closing counts as gone
//     screen Main_Menu_GUI focus=F     the pause menu, its button F focused (0 items, 1 belts,
//                                      2 statistics, 3 practice, 5 options, 6 save, 7 quit; -1 none)
//     screen Armour_Menu_GUI member=N row=R worn=W greyed=G,.. teaches=T,.. rows=A|B
//                                      the belts page of member N: row R focused, row W the belt
//                                      it wears (-1 none), rows G greyed (worn by others), each
//                                      row's belt teaching it T moves; nothing after member=N
//                                      but "rows=" once the party owns no belt
//     screen Items_Menu_GUI member=N row=R rows=A|B
//                                      the items page, used on member N: row R focused; "rows="
//                                      alone once nothing is left to use
//     screen Shop_GUI row=R rows=A|B   a shop's list (its goods, or what the party may sell), row R
//                                      focused; "rows=" alone once nothing is left to sell
//     screen Get_Number_GUI value=V    the how-many question, its slider at V
//     yes_no focus=1|2 text=T          a yes/no question, the first or second answer focused
//     notice text=T                    a notice with one button
//     choice row=R rows=N items=A|B    a list of answers (a question's, a shopkeeper's), row R focused
//     menu | shop                      the pause menu, a shop
//     speech where=map|battle typing=0|1 end=0|1 text=T
//                                      a speech or message is open: still typing (a confirm completes
//                                      the page) or its page complete; end=1 on its last page
//     fade | scroll                    the areas change
//     held                             a scene holds the lead (presses or input paused, or walking a
//                                      path it was given)
//     free                             the lead may walk
//     gameover                         the party fell and the game is over
//     credits page=P                   the credits roll, page P (0 to 5) on the screen
//     battle intro                     a battle runs but nobody may act yet
//     battle menu member=N row=R turns=T
//                                      the turn menu of party member N is up, row R focused
//                                      (0 moves, 1 items, 2 statistics); T of its turns are
//                                      waiting or under way
//     battle list member=N row=R rows=A|B
//                                      the item list (or another list of the turn entry) is up
//     battle entry member=N mp=M turns=T moves=K:C:B,...
//                                      move entry is open: each move the member knows as its action
//                                      key K, cost C and the buttons B to press one after the other,
//                                      joined with '-' (1 up, 2 right, 3 down, 4 left, 5 to 8 the
//                                      face keys W, D, S, A), already mirrored in a sneak attack
//     battle target member=N enemies=0|1 multi=0|1 at=NAME
//                                      the member aims (at the enemies or at the party), at NAME now
//     battle wait                      the fighters act; nothing to enter
//     battle over                      the fight is decided; its messages come next
//     none                             nothing of the above (between modes)
//   battle-start NAME boss=0|1       a battle began (its encounter's name)
//   battle-end won|lost|ran          it ended: won (a member stands, and the enemies are gone or the
//                                    fight was decided by its own rule), lost (nobody stands) or ran
//   notification enemies|party text=T
//                                    a battle notification came up on the enemies' or the party's
//                                    side (an enemy's attack named, a move's name)
//   entry-refused B@P-R ...          the move detector refused a move entry: the presses it had
//                                    taken in, each its button (as in "battle entry", 0 a wrong
//                                    key), press and release times in ms (release 0: still held)
//   note text=T                      a notification came up in the window's corner (a move
//                                    refused, not enough magic points, a sneak attack)
//   member N NAME HP MAXHP MP MAXMP  party member N's points (0 the lead), whenever they change
//   enemy I NAME HP                  in a battle, enemy I's hit points, whenever they change
//   milestones N N...                the milestones already complete when a game begins (a loaded
//                                    game's, or those its first moments completed)
//   milestone N                      milestone N was completed
//   chest X Y                        the chest on (X, Y) was opened
//
// Main thread only.
#pragma once

#include <string>

namespace bramblet::trace {

// Opens the file "+trace PATH" names in the engine's argument list (appending); nothing without
// the switch. A file that can't be opened is logged as an error and tracing stays off.
void start();
// Opens `path` (appending) for the trace, closing one already open.
void start(const std::string &path);
// Grows by one with every file opened: a watcher that sees it change starts afresh.
int generation();
// Whether the trace is being written.
bool on();
// Appends "<ms> " + `text` and a line break, and flushes. Nothing while off.
void line(const std::string &text);
// A text as one word: spaces, line breaks and backslashes escaped.
std::string escape(const std::string &text);
// Closes the file.
void stop();

} // namespace bramblet::trace
