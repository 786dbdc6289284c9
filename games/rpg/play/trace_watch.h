// The watcher that writes the play trace (rpg/shell/trace.h, where its lines are described): once
// per logic tick it looks at the running game — the screens on top, the modes, the area, the
// party's entities, the dialogue, the battle's turn entry, the milestones, chests and points — and
// writes a line for each thing that changed since the tick before. Nothing while the trace is off.
// Main thread only.
#pragma once

namespace bramblet::trace {

// One look at the running game.
void watch();

} // namespace bramblet::trace
