// The engine's audio module: device, mixer and the sounds the engine front end starts and stops.
#pragma once

namespace zin::audio {

// Empties the list of playing sample instances and clears the effect pause flag.
bool static_start();
// Opens the device (unless "mute") with the mixing callback on SDL's audio thread. False when the
// device cannot be opened; the game then runs silent.
bool start();
// Stops everything, closes the device and frees the mixer.
void end();

} // namespace zin::audio
