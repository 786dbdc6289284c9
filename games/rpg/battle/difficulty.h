// The difficulty factors of a playthrough: how enemy speed, attack and defence and the timing of
// move entry scale with the difficulty chosen for a new game (0 easy, 1 normal, 2 hard). Every
// factor is a single-precision constant, and callers multiply in single precision and truncate,
// so that each difficulty gives the same whole numbers everywhere.
#pragma once

namespace bramblet {

// Each answers 1.0 for a difficulty other than 0, 1 or 2.
float enemy_speed_mul(int difficulty);   // 1.2, 1.1, 1.0
float enemy_attack_mul(int difficulty);  // 0.9, 1.0, 1.1
float enemy_defence_mul(int difficulty); // 0.9, 1.0, 1.1
// Scales the longest hold of every press of a move and the longest gap between presses.
float combo_timing_mul(int difficulty);  // 3.0, 1.0, 0.8

} // namespace bramblet
