// Where the save-slot and framed screens hand back to the pause menu when they were opened from
// it during a game.
//
// STAND-IN until the pause menu exists: both only log. Once it exists, `show_main_menu` pushes a
// new main pause menu with that button focused, and `close_pause_menu` ends the exploration
// mode's pause behind the menu.
#pragma once

namespace bramblet {

// Opens the main pause menu with button `focused` (6: "save") focused.
void show_main_menu(int focused);
// Ends the pause menu and the exploration mode's pause: play goes on.
void close_pause_menu();

} // namespace bramblet
