// How the screens reach the pause menu: opening its main screen, closing it (which ends the
// exploration mode's pause), ending its floating numbers, and opening the two pages that other
// parts of the game provide (the options and the move practice) from it.
#pragma once

namespace bramblet {

// Pushes a new main pause menu with button `focused` (a `Main_Menu_Focus`: 5 options, 6 save, ...)
// focused. The caller closes itself.
void show_main_menu(int focused);
// Ends the floating numbers of the pause menu and the exploration mode's pause behind it: play
// goes on once the last menu screen has faded out. The caller closes itself.
void close_pause_menu();
// Marks every floating number of the pause-menu mode as cancelled; each ends at the mode's next
// tick. Nothing without the mode.
void cancel_menu_numbers();

// Pushes the options list opened from the pause menu (`Settings_GUI` with true); answers true,
// and the main menu then closes. The main menu's options button calls nothing else.
bool open_options_from_pause_menu();
// Pushes the move practice page; true when it was pushed (the main menu then closes).
bool open_practice_from_pause_menu();

} // namespace bramblet
