// Sprite folders described in text: the drawing language of image_source.h plus three commands
// that lay the frames of each animation side by side on its sheet and write the frame lists.
//
//   sprite <folder>                        begins a sprite folder (e.g. gfx/sprites/blob); its
//                                          "sprite.json" lists the animations in order
//   animation <name> <w> <h> <frames> [csv]
//                                          begins the sheet "<name>.tga" of <frames> cells of w x h
//                                          in one row, its frame list "<name>.json" (or ".csv")
//   cell <milliseconds>                    the next cell; drawing positions below count from its
//                                          top-left corner, and drawing (fill and outline too)
//                                          stays inside it
//
//   sprite <folder> like <other folder>   a sprite drawn exactly as an earlier one (its lines are
//                                          replayed), followed only by:
//   swap <colour> <colour>                 the first colour becomes the second on every sheet of
//                                          the copy (a palette swap)
//
// Every cell of an animation must be begun, in order.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tools {

// Writes every sprite folder of `text` under `out_dir` and answers the files written (relative
// paths). Mistakes throw `zin::util::Error` with "<source_name>:<line>: ...".
std::vector<std::string> build_sprites(const std::string &text, const std::string &source_name,
	const std::filesystem::path &out_dir);

} // namespace tools
