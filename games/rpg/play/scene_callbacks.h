// Scene callbacks of the first world's map scripts that the exploration mode's battle aftermath
// continues with, and two that end a scene's camera or the game. Each takes one untyped datum and
// runs from a `trestle::Generic_Immediate_Callback_Step` in a scene's task.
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

// Ends the game at once: game over, stamped at time 0, so the exploration mode covers the screen
// and ends when its time-out has passed. Nothing without an exploration mode.
void exit_to_menu(void *data);
// The exploration mode draws around the lead again instead of at its fixed camera.
void stop_using_camera(void *data);

} // namespace bramblet
