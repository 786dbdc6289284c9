// Model costs on a generated skinned grid: reading the ".X" text, reading the binary form, and
// skinning one frame (the per-draw work when an animation is not precalculated).
#include "content/model.h"

#include "set_up_check.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

using zin::gfx::Model;

namespace {

// An n × n grid of quads; the left half follows bone A, the right half bone B, the middle
// column both. Two keys per bone.
std::string grid_model(int n)
{
	std::ostringstream x;
	int side = n + 1;
	x << "xof 0303txt 0032\nFrame Root {\n Frame Armature {\n  Frame A {\n   Frame B {\n   }\n  }\n }\n";
	x << " Frame Model {\n  Mesh {\n  " << side * side << ";\n";
	// Vertices go row by row, so column i of row y has index y * side + i, which the faces and
	// weights below rely on.
	for (int y = 0; y < side; y++) {
		for (int i = 0; i < side; i++) {
			x << i << ";" << y << ";0;" << (y * side + i + 1 < side * side ? "," : ";") << "\n";
		}
	}
	x << n * n << ";\n";
	for (int y = 0; y < n; y++) {
		for (int i = 0; i < n; i++) {
			// The corners follow the quad's edge round: with n = 100 (side 101), the quad at i =
			// 0, y = 1 is 101, 102, 203, 202.
			int v = y * side + i;
			x << "4;" << v << "," << v + 1 << "," << v + side + 1 << "," << v + side << (y * n + i + 1 < n * n ? ";," : ";;") << "\n";
		}
	}
	const char *identity = "1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;;";
	for (int bone = 0; bone < 2; bone++) {
		x << "  SkinWeights { \"" << (bone ? "B" : "A") << "\"; " << side * side << ";\n";
		for (int v = 0; v < side * side; v++) {
			x << v << (v + 1 < side * side ? "," : ";");
		}
		for (int v = 0; v < side * side; v++) {
			int column = v % side;
			// A vertex's two weights add up to 1. With n = 100, column 50 gives 0.5 to each bone,
			// column 49 gives 1 to A and 0 to B, and column 51 the reverse.
			float w = column * 2 == n ? 0.5f : (column * 2 < n) == (bone == 0) ? 1.0f : 0.0f;
			x << w << (v + 1 < side * side ? "," : ";");
		}
		x << "\n  " << identity << " }\n";
	}
	x << " }\n }\n}\nAnimationSet Bend {\n";
	for (const char *bone : {"A", "B"}) {
		// Key 0 is the identity and key 1 a quarter turn about z with a move by (1, 2, 3), so the
		// two poses differ.
		x << " Animation {\n  AnimationKey { 4; 2;\n   0;16;" << identity << ",\n   1;16;0,1,0,0, -1,0,0,0, 0,0,1,0, 1,2,3,1;;;\n  }\n  {" << bone
		  << "}\n }\n";
	}
	x << "}\n";
	return x.str();
}

const std::string &grid()
{
	// 100 x 100 quads give the 60,000 expanded vertices that skin_frame requires, so its check
	// must change with this size.
	static const std::string text = grid_model(100);
	return text;
}

std::unique_ptr<Model> load(const std::string &bytes)
{
	return std::make_unique<Model>(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(), "bench");
}

void read_text(benchmark::State &state)
{
	for (auto _ : state) {
		benchmark::DoNotOptimize(load(grid()));
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(grid().size()));
}
BENCHMARK(read_text)->Unit(benchmark::kMillisecond);

void read_binary(benchmark::State &state)
{
	auto path = std::filesystem::temp_directory_path() / "model_bench.cpm";
	// The binary form is made from the text model through a temporary file, which is read back
	// whole and removed before the timing starts.
	load(grid())->save_binary_model(path.string());
	std::ifstream in(path, std::ios::binary);
	std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	std::filesystem::remove(path);
	for (auto _ : state) {
		benchmark::DoNotOptimize(load(bytes));
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(read_binary)->Unit(benchmark::kMillisecond);

// 20,000 triangles, 60,000 expanded vertices.
void skin_frame(benchmark::State &state)
{
	auto model = load(grid());
	model->set_animation("Bend");
	const Model::Node *skinned = model->model_node();
	if (!bench::require(state, skinned != nullptr && skinned->vertices.size() == 60000 * 12 && model->calc_frame("Bend", 1) != nullptr,
			"the grid's 60,000 vertices skinned by \"Bend\"")) {
		return;
	}
	int frame = 0;
	for (auto _ : state) {
		benchmark::DoNotOptimize(model->calc_frame("Bend", frame));
		// Alternates 0, 1, 0, 1, so no two timed calls in a row ask for the same frame.
		frame ^= 1;
	}
}
BENCHMARK(skin_frame)->Unit(benchmark::kMicrosecond);

} // namespace
