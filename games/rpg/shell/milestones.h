// Bramblet's milestones by name: the story's facts a saved game keeps, each a number of the running
// game's milestone list (trestle::Game::is_milestone_complete), in the story's order. The maps'
// data names the same numbers; the game and its tests name them here.
#pragma once

namespace bramblet {

// Pleasant's house and the village.
constexpr int milestone_opening = 0;              // the opening scene has played
constexpr int milestone_tom_joined = 1;           // Tom is in the party
constexpr int milestone_fish_jumped = 2;          // the fish jumped in the village pond
constexpr int milestone_first_save = 3;           // the new game's first save was written
// While set, entering an area never autosaves (from the yard after Tom joined to the wake-up in
// the cave).
constexpr int milestone_no_entry_autosave = 4;
// The first cave.
constexpr int milestone_woke_up = 5;              // the wake-up scene has played
constexpr int milestone_jellybean_shook = 6;      // Jellybean shook the party awake
constexpr int milestone_items_help = 7;           // the items page's one explanation was shown
constexpr int milestone_met_master = 8;           // the master's meeting in the training hollow
constexpr int milestone_jellybean_ran_ahead = 9;  // Jellybean ran ahead through the passage
constexpr int milestone_bridge_from_west = 10;    // the lead stepped onto the bridge from the west
constexpr int milestone_bridge_from_east = 11;    // ... and from the east
constexpr int milestone_bridge_fell = 12;         // the bridge broke under the party
constexpr int milestone_landed = 13;              // the landing below the bridge has played
constexpr int milestone_dark_remark = 14;         // the remark on the dark passage
constexpr int milestone_met_octopus = 15;         // the octopus rose from its pool
constexpr int milestone_jellybean_ran_off = 16;   // Jellybean ran off over the risen bridge
// The second cave.
constexpr int milestone_tik_joined = 17;          // Tik's joining scene has played
constexpr int milestone_tik_remark = 18;          // Tik's remark in the second passage
constexpr int milestone_hidden_find = 19;         // the find at the passage's wall was taken
constexpr int milestone_rock_explained = 20;      // Tik explained the rolling rock
constexpr int milestone_rock_eastward = 21;       // the party crossed the rock's run eastward
constexpr int milestone_rock_westward = 22;       // ... or westward
constexpr int milestone_master_visited = 23;      // the master's visit in the second cave
constexpr int milestone_elevator_boarded = 24;    // the party boarded the elevator
constexpr int milestone_first_target_tip = 25;    // the battle's first target tip was shown
constexpr int milestone_met_chilly = 26;          // Chilly's scene has started
// The third cave.
constexpr int milestone_elevator_arrived = 27;    // the elevator's arrival has played
constexpr int milestone_jellybean_ran_east = 28;  // Jellybean ran off east of the landing
constexpr int milestone_wit_joined = 29;          // the teacher brought Wit
constexpr int milestone_dog_tag = 30;             // the dog tag was picked up
constexpr int milestone_bumper_scene = 31;        // Bumper's scene has started
// The last hall.
constexpr int milestone_end_arrival = 32;         // the arrival scene has started
constexpr int milestone_end_confrontation = 33;   // the confrontation has started

} // namespace bramblet
