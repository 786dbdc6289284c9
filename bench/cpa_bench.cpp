// Archive reading speed: open an archive of 2,000 entries and read every entry through a stream.
#include "cpa_writer.h"

#include "core/cpa.h"

#include "set_up_check.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int ENTRIES = 2000;

// A folder holding "bench.cpa" with entries of 1 to 8 KiB of loosely repetitive text; returns
// the total of the entries' sizes.
int64_t make_archive(const fs::path &dir)
{
	std::vector<zin_tools::Cpa_Entry> entries;
	int64_t total = 0;
	for (int i = 0; i < ENTRIES; i++) {
		std::string bytes;
		// The target runs from 1024 to 8191 bytes: entry 1 gets 1024 + 7919 % 7168 = 1775.
		size_t size = 1024 + size_t(i * 7919) % 7168;
		// Seeded from the entry's index, with unsigned wraparound, so every run builds the same
		// text. Whole lines are appended, so an entry can end a few bytes past its target.
		for (unsigned x = unsigned(i) * 2654435761u; bytes.size() < size; x = x * 1103515245u + 12345u) {
			bytes += "tile " + std::to_string(x >> 20) + (x & 0x100 ? ", solid\n" : ", clear\n");
		}
		// Counts the real length, since the target may be overshot.
		total += int64_t(bytes.size());
		entries.push_back({"gfx/set" + std::to_string(i % 20) + "/entry" + std::to_string(i) + ".txt", bytes});
	}
	std::string archive = zin_tools::build_cpa(entries);
	// The temporary stream closes at the end of this statement, so the file is flushed before
	// anyone opens it.
	std::ofstream(dir / "bench.cpa", std::ios::binary).write(archive.data(), std::streamsize(archive.size()));
	return total;
}

void BM_Cpa_OpenAndReadAll(benchmark::State &state)
{
	fs::path dir = fs::temp_directory_path() / ("zin-cpa-bench-" + std::to_string(getpid()));
	fs::create_directories(dir);
	int64_t total = make_archive(dir);
	fs::path previous = fs::current_path();
	// The reader is given no path, so the working directory has to be the archive's folder.
	fs::current_path(dir);
	std::vector<unsigned char> buffer;
	if (!bench::require(state, zin::util::CPA().get_all_filenames().size() == ENTRIES, "the archive's 2,000 entries listed")) {
		fs::current_path(previous);
		fs::remove_all(dir);
		return;
	}
	for (auto _ : state) {
		// Constructed inside the loop, so opening the archive is timed too.
		zin::util::CPA cpa;
		for (const std::string &name : cpa.get_all_filenames()) {
			int size = 0;
			SDL_RWops *stream = cpa.open(name, &size);
			// Declared outside the loop, the buffer soon reaches the largest entry's size and
			// stops reallocating.
			buffer.resize(size_t(size));
			SDL_RWread(stream, buffer.data(), 1, buffer.size());
			cpa.close(stream);
		}
	}
	// Step out of the folder before deleting it.
	fs::current_path(previous);
	fs::remove_all(dir);
	state.SetItemsProcessed(int64_t(state.iterations()) * ENTRIES);
	state.SetBytesProcessed(int64_t(state.iterations()) * total);
}
BENCHMARK(BM_Cpa_OpenAndReadAll)->Unit(benchmark::kMillisecond);

} // namespace
