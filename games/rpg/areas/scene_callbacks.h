// Scene callbacks of the map scripts that the exploration mode's battle aftermath continues with.
// Each takes one untyped datum and runs from a `trestle::Generic_Immediate_Callback_Step` in a
// scene's task. (The two that only end a scene's camera or the game are the scene services',
// rpg/scenes/scene_area_game.h.)
//
// STAND-IN for `run_retry`, `sensei_leave1`, `octo_leave` and `credits`, whose scenes belong to the
// first world's scripts, which a later piece of work brings: until then each only logs, and the
// game goes on on the map.
#pragma once

namespace bramblet {

// After a lost tutorial battle: asks whether to fight the master again.
void run_retry(void *data);
// After a won tutorial battle: the master leaves.
void sensei_leave1(void *data);
// After the first boss: the octopus leaves and the bridge rises.
void octo_leave(void *data);
// After the final boss: the credits, then back to the title.
void credits(void *data);

} // namespace bramblet
