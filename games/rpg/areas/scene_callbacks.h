// Scene callbacks of the map scripts that the exploration mode's battle aftermath continues with.
// Each takes one untyped datum and runs from a `trestle::Generic_Immediate_Callback_Step` in a
// scene's task. (The two that only end a scene's camera or the game are the scene services',
// rpg/scenes/scene_area_game.h.)
//
// `run_retry` and `sensei_leave1` belong to the master's chamber (cave1_battletut.cpp),
// `octo_leave` to the first boss's lair (cave1_boss.cpp), `credits` to the last hall
// (end_area.cpp).
#pragma once

namespace bramblet {

// After a lost tutorial battle: asks whether to fight the master again (yes: the battle again at
// once; no or back: the master's last word, then `sensei_leave1`). The datum is not used.
void run_retry(void *data);
// After a won (or declined) tutorial battle: the master leaves, the party follows the lead again,
// presses resume and an autosave is taken. The datum is not used.
void sensei_leave1(void *data);
// After the first boss: the octopus dives away and the bridge rises, column by column, over the
// chasm; then the party follows again, presses resume and an autosave is taken. The datum is not
// used.
void octo_leave(void *data);
// After the final boss: the screen fades to the credits' colour (2500 ms, while a delay runs),
// the credits play (rpg/scenes/credits_step.h), then the game ends at once (`exit_to_menu`) and
// the title returns. The datum is not used. Nothing without an exploration mode.
void credits(void *data);

} // namespace bramblet
