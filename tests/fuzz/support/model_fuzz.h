// What both model fuzz targets do with a model they read: play each animation a few ticks,
// skin frames (also from a precalculated table), lay out a draw, and save the binary form,
// which must read back and save again to the same bytes.
#pragma once

#include "content/model.h"
#include "core/data.h"
#include "core/error.h"
#include "core/plinth_state.h"
#include "support/fuzz_files.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace fuzz {

inline std::vector<unsigned char> file_bytes(const std::string &path)
{
	int size = 0;
	std::unique_ptr<unsigned char[]> bytes(zin::util::slurp_file_from_filesystem(path, &size));
	return std::vector<unsigned char>(bytes.get(), bytes.get() + size);
}

inline void exercise_model(zin::gfx::Model &model)
{
	model.calc_frame("", 0);
	model.prepare_draw(zin::plinth::white, true);
	std::vector<std::string> names;
	for (auto &entry : model.get_instance().animations) {
		names.push_back(entry.first);
	}
	int ends = 0;
	for (const std::string &name : names) {
		model.set_animation(name, [](void *count) { ++*static_cast<int *>(count); }, &ends);
		model.start();
		for (int tick = 0; tick < 4; tick++) {
			zin::gfx::Model::update_all();
			model.calc_frame(name, model.get_current_frame());
		}
		model.prepare_draw(zin::plinth::white, false);
		model.stop();
		model.reset();
	}
	if (!names.empty()) {
		model.precalculate_animation(names.front(), 30);
		model.calc_frame(names.front(), 3);
	}
}

// Reads `bytes` (a whole model file); any bytes give a model or an Error.
inline void fuzz_model(const std::vector<unsigned char> &bytes)
{
	zin::plinth::error_level = 0; // unknown sections are logged
	try {
		zin::gfx::Model model(bytes.data(), bytes.size(), "fuzz");
		exercise_model(model);
		const std::string first = temp_path("first.cpm"), second = temp_path("second.cpm");
		if (!model.save_binary_model(first)) {
			std::abort();
		}
		zin::gfx::Model back(first, true);
		if (!back.save_binary_model(second) || file_bytes(first) != file_bytes(second)) {
			std::abort();
		}
	}
	catch (zin::util::Error &) {
	}
}

} // namespace fuzz
