// `install_play_hooks` fills the shell's hooks table (rpg/shell/play_hooks.h) with this game's
// screens and exploration mode. The entry function calls it before the global object is made;
// tests that run the global object or the save-slot screen call it the same way.
#pragma once

namespace bramblet {

// Idempotent. Main thread only.
void install_play_hooks();

} // namespace bramblet
