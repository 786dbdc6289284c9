// Sprite-sized quads through the vertex cache: 10,000 a frame from one texture in one batch,
// and from four textures interleaved (each quad breaking the batch). Reports draw calls and the
// instructions retired per frame next to the time, since software rendering times are noisy.
// Runs under a virtual X screen, e.g. xvfb-run -a -s "-screen 0 1920x1080x24" bench_gfx_batch_bench
#include "core/plinth_state.h"
#include "gfx/draw_state.h"
#include "gfx/gfx.h"
#include "gfx/gl_entry_points.h"
#include "gfx/image.h"
#include "gfx/vertex_cache.h"

#include "set_up_check.h"

#include <benchmark/benchmark.h>
#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace zin;

namespace {

constexpr int quads_per_frame = 10000;

int draw_calls = 0;
decltype(glDrawArrays_ptr) real_draw = nullptr;

void APIENTRY counted_draw(GLenum mode, GLint first, GLsizei count)
{
	draw_calls++;
	real_draw(mode, first, count);
}

// User-space instructions retired, or nothing where the kernel does not allow counting.
class Instruction_Counter {
public:
	Instruction_Counter()
	{
		perf_event_attr attr{};
		attr.type = PERF_TYPE_HARDWARE;
		attr.size = sizeof attr;
		attr.config = PERF_COUNT_HW_INSTRUCTIONS;
		attr.exclude_kernel = 1;
		attr.exclude_hv = 1;
		fd = static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
	}
	~Instruction_Counter()
	{
		if (fd >= 0) {
			close(fd);
		}
	}
	bool available() const { return fd >= 0; }
	uint64_t read_count() const
	{
		uint64_t value = 0;
		if (fd >= 0 && read(fd, &value, sizeof value) != sizeof value) {
			value = 0;
		}
		return value;
	}

private:
	int fd = -1;
};

// The window, a 512 x 512 target to draw into and four 64 x 64 sprite sheets, made once. The
// images are the engine's own, so each owns its texture record and frees it at exit.
struct Scene {
	Scene()
	{
		SDL_Init(SDL_INIT_VIDEO);
		plinth::hide_window = true;
		gfx::static_start();
		if (!gfx::start(240, 135, false, 960, 540)) {
			std::abort();
		}
		target = std::make_unique<gfx::Image>(util::Size<int>{512, 512});
		std::vector<unsigned char> pixels(64 * 64 * 4, 200);
		for (auto &sheet : sheets) {
			sheet = std::make_unique<gfx::Image>(util::Size<int>{64, 64}, pixels.data());
			glBindTexture_ptr(GL_TEXTURE_2D, sheet->get_opengl_texture());
			glTexParameteri_ptr(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
			glTexParameteri_ptr(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
		}
		real_draw = glDrawArrays_ptr;
		glDrawArrays_ptr = counted_draw;
		gfx::set_target_image(target.get());
	}

	std::unique_ptr<gfx::Image> target;
	std::array<std::unique_ptr<gfx::Image>, 4> sheets;
};

Scene &scene()
{
	static Scene s;
	return s;
}

// One frame: every quad a 16 x 16 piece of the sheet picked for it.
template <typename Pick>
void draw_frame(Pick pick)
{
	static SDL_Color colours[4] = {{255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255},
		{255, 255, 255, 255}};
	gfx::Vertex_Cache *cache = gfx::Vertex_Cache::instance();
	for (int i = 0; i < quads_per_frame; i++) {
		cache->start(scene().sheets[pick(i)].get());
		float x = static_cast<float>((i * 7) % 496);
		float y = static_cast<float>((i * 13) % 496);
		cache->cache(colours, {float((i % 4) * 16), 0.0f}, {16.0f, 16.0f}, {x, y}, {16.0f, 16.0f}, 0);
	}
	cache->end();
}

// A first frame, untimed, must make `batches` draw calls.
template <typename Pick>
void run(benchmark::State &state, Pick pick, int batches)
{
	scene();
	draw_calls = 0;
	draw_frame(pick);
	if (!bench::require(state, draw_calls == batches, std::to_string(batches) + " draw calls a frame (" + std::to_string(draw_calls) + ")")) {
		return;
	}
	Instruction_Counter instructions;
	draw_calls = 0;
	uint64_t before = instructions.read_count();
	for (auto _ : state) {
		draw_frame(pick);
		glFinish();
	}
	uint64_t after = instructions.read_count();
	const double frames = static_cast<double>(state.iterations());
	state.counters["draw_calls_per_frame"] = draw_calls / frames;
	if (instructions.available()) {
		state.counters["instructions_per_frame"] = static_cast<double>(after - before) / frames;
	}
}

void BM_OneTextureOneBatch(benchmark::State &state)
{
	run(state, [](int) { return 0; }, 1);
}

void BM_FourTexturesInterleaved(benchmark::State &state)
{
	run(state, [](int i) { return i % 4; }, quads_per_frame);
}

// Filling the cache alone, with the draw left out: the engine's own share of a frame.
void BM_CacheFillOnly(benchmark::State &state)
{
	scene();
	static SDL_Color colours[4] = {{255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255},
		{255, 255, 255, 255}};
	Instruction_Counter instructions;
	gfx::Vertex_Cache *cache = gfx::Vertex_Cache::instance();
	uint64_t before = instructions.read_count();
	for (auto _ : state) {
		cache->start(scene().sheets[0].get());
		for (int i = 0; i < quads_per_frame; i++) {
			cache->cache(colours, {0.0f, 0.0f}, {16.0f, 16.0f}, {float(i % 496), 8.0f}, {16.0f, 16.0f}, 0);
		}
		benchmark::DoNotOptimize(cache->get_vertices());
		cache->reset();
	}
	uint64_t after = instructions.read_count();
	if (instructions.available()) {
		state.counters["instructions_per_frame"] = static_cast<double>(after - before) / state.iterations();
	}
}

} // namespace

BENCHMARK(BM_OneTextureOneBatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FourTexturesInterleaved)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CacheFillOnly)->Unit(benchmark::kMicrosecond);
