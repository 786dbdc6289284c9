// The archive packer: what it packs reads back through the engine exactly as the folder it came
// from does.
#include "cpa_writer.h"

#include "core/cpa.h"
#include "core/data.h"
#include "core/json.h"
#include "core/plinth_state.h"

#include "support/test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

namespace fs = std::filesystem;
using zin::util::CPA;

namespace {

// Every data file as the engine reads it, by name.
std::map<std::string, std::string> read_everything(CPA &cpa)
{
	std::map<std::string, std::string> files;
	for (const std::string &name : cpa.get_all_filenames()) {
		int size = 0;
		SDL_RWops *stream = cpa.open(name, &size);
		// A negative size is clamped to 0 first, since casting it straight to size_t would ask for
		// a huge string.
		std::string bytes(size_t(std::max(size, 0)), '\0');
		if (stream) {
			SDL_RWread(stream, bytes.data(), 1, bytes.size());
			cpa.close(stream);
		}
		else {
			// The name stays in the map with a marker for its bytes, so a file that won't open
			// still counts when two views are compared.
			bytes = "(cannot open)";
		}
		files[name] = bytes;
	}
	return files;
}

// The engine's view of the data, from `setup` run in a fresh working directory.
std::map<std::string, std::string> engine_view(const std::function<void(const fs::path &)> &setup, bool *folder_mode,
                                               std::string *config_tree)
{
	test_support::Temp_Dir dir;
	test_support::Scoped_Cwd cwd(dir.path());
	setup(dir.path());
	// CPA is constructed without a path, so the files, the working directory and this flag must
	// all be in place before it. The old value goes back at the end for whatever runs later in the
	// same process.
	bool saved = zin::plinth::use_cwd;
	zin::plinth::use_cwd = true;
	CPA cpa;
	*folder_mode = cpa.is_folder_mode();
	// The global points at a local object: it is set for this one read of the JSON file and
	// cleared again before cpa goes out of scope.
	zin::plinth::cpa = &cpa;
	*config_tree = zin::util::JSON("plinth4.json").get_root()->to_json(0);
	zin::plinth::cpa = nullptr;
	auto files = read_everything(cpa);
	zin::plinth::use_cwd = saved;
	return files;
}

} // namespace

TEST(Cpa_Pack, TheBuiltArchiveReadsAsItsFolder)
{
	// Both flags start at the opposite of what is expected below, so a view that left one unset
	// would fail the test.
	bool archive_folder_mode = true, folder_folder_mode = false;
	std::string archive_tree, folder_tree;
	auto from_archive = engine_view([](const fs::path &dir) { fs::copy_file(FIXTURE_ARCHIVE, dir / "game.cpa"); },
	                                &archive_folder_mode, &archive_tree);
	auto from_folder = engine_view([](const fs::path &dir) { fs::copy(FIXTURE_FOLDER, dir / "data", fs::copy_options::recursive); },
	                               &folder_folder_mode, &folder_tree);
	EXPECT_FALSE(archive_folder_mode);
	EXPECT_TRUE(folder_folder_mode);
	// Two empty maps would be equal as well, so the count is checked before the views are
	// compared.
	EXPECT_EQ(from_archive.size(), 4u);
	EXPECT_EQ(from_archive, from_folder);
	EXPECT_EQ(from_archive["gfx/deep/readme.txt"], "a file two folders down\n");
	EXPECT_EQ(archive_tree, folder_tree);
	EXPECT_NE(archive_tree.find("\"game_name\": \"Packed\""), std::string::npos);
}

TEST(Cpa_Pack, PacksEveryKindOfFile)
{
	test_support::Temp_Dir source;
	std::string big(300000, '\0');
	for (size_t i = 0; i < big.size(); i++) {
		// Scatters the bytes without a random source, so every run packs the same data: i = 1
		// gives 2654435761 >> 13 = 324027, whose low byte is 187.
		big[i] = char((i * 2654435761u) >> 13);
	}
	test_support::write_file(source.path() / "big.bin", big);
	test_support::write_file(source.path() / "empty.txt", "");
	test_support::write_file(source.path() / "a b/c d.txt", "spaces");
	test_support::write_file(source.path() / ".hidden", "skipped");
	test_support::write_file(source.path() / ".git/HEAD", "skipped");

	std::vector<zin_tools::Cpa_Entry> entries = zin_tools::read_folder(source.str());
	std::vector<std::string> names;
	for (const auto &entry : entries) {
		names.push_back(entry.name);
	}
	// The entries come sorted by name, and a leading dot keeps out both a single file and
	// everything in a folder.
	EXPECT_EQ(names, (std::vector<std::string>{"a b/c d.txt", "big.bin", "empty.txt"}));

	test_support::Temp_Dir dir;
	zin_tools::pack_folder(source.str(), (dir.path() / "out.cpa").string());
	EXPECT_FALSE(fs::exists(dir.path() / "out.cpa.tmp"));
	test_support::Scoped_Cwd cwd(dir.path());
	CPA cpa;
	auto files = read_everything(cpa);
	EXPECT_EQ(files["big.bin"], big);
	EXPECT_EQ(files["a b/c d.txt"], "spaces");
	// Like every zero-length data file, it is listed but can't be opened as a stream.
	EXPECT_EQ(files["empty.txt"], "(cannot open)");
}

TEST(Cpa_Pack, RefusesNamesTheIndexCannotHold)
{
	EXPECT_THROW(zin_tools::build_cpa({{"two\nlines", "x"}}), std::runtime_error);
	EXPECT_THROW(zin_tools::build_cpa({{"", "x"}}), std::runtime_error);
	// No entries at all is not an error: the result is the header line alone.
	EXPECT_EQ(zin_tools::build_cpa({}), "CPA20\n");
}
