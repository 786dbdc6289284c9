// Shader programs: a GLSL program linked from a vertex and a fragment stage, with uniforms and
// samplers set by name. Every live shader is in a registry so that the graphics module can
// release and re-create the programs around a context change; two shaders may share a stage,
// which only its owner compiles and deletes.
#pragma once

#include <SDL2/SDL.h>
#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zin::gfx {

class Image;

class Shader {
public:
	enum Precision {
		PRECISION_LOW = 1,
		PRECISION_HIGH = 3,
	};

	// One GLSL stage; `source` holds the complete text, header included.
	struct OpenGL_Shader {
		unsigned type = 0;
		Precision precision = PRECISION_LOW;
		uint32_t id = 0; // 0 while not compiled
		std::string source;
	};

	// Direct3D stages do not exist on this platform; the records stay for code that names them.
	struct D3D_Vertex_Shader {};
	struct D3D_Fragment_Shader {};

	// The source of the engine's default vertex stage (uniforms "modelview" and "proj", attributes
	// "in_position", "in_texcoord" and "in_colour", varyings "texcoord" and "colour"), for
	// programs that pair it with a fragment stage of their own.
	static std::string default_vertex_source();
	static OpenGL_Shader *load_opengl_vertex_shader(const std::string &source, Precision precision);
	static OpenGL_Shader *load_opengl_fragment_shader(const std::string &source, Precision precision);
	static std::string add_opengl_header(bool vertex, Precision precision, const std::string &source);
	// Direct3D is not available here: these throw `zin::util::Error`.
	static D3D_Vertex_Shader *load_d3d_vertex_shader(const std::string &name);
	static D3D_Fragment_Shader *load_d3d_fragment_shader(const std::string &name);
	// Throws `zin::util::Error` ("Vertex shader error: <log>" or "Fragment shader error: <log>").
	static uint32_t compile_opengl_shader(unsigned type, const std::string &source);
	static uint32_t compile_opengl_vertex_shader(const std::string &source);
	static uint32_t compile_opengl_fragment_shader(const std::string &source);

	// Compiles the owned stages and links; throws `zin::util::Error` on a compile or link error,
	// leaving nothing in the registry and deleting nothing the caller passed in.
	Shader(OpenGL_Shader *vertex, OpenGL_Shader *fragment, bool owns_vertex, bool owns_fragment);
	~Shader();
	Shader(const Shader &) = delete;
	Shader &operator=(const Shader &) = delete;

	void use();
	void unbind(Shader *previous);
	// Binds the image's root texture (none for null) to the unit and points the sampler at it.
	void set_texture(const std::string &name, Image *image, int unit);
	void set_float(const std::string &name, float value);
	void set_bool(const std::string &name, bool value);
	void set_int(const std::string &name, int value);
	bool set_colour(const std::string &name, SDL_Color colour);
	void set_matrix(const std::string &name, const glm::mat4 &matrix);
	bool set_float_vector(const std::string &name, int components, const float *values, int count);
	int32_t get_uniform_location(const std::string &name);
	// Points the four vertex attributes at interleaved 48-byte vertices.
	void set_opengl_attributes(float *position, float *normal, float *texcoord, float *colour);
	void release(bool release_d3d);
	void reload(bool create_d3d);
	uint32_t get_opengl_shader();

	static void static_start();
	static void release_all(bool release_d3d);
	static void reload_all(bool create_d3d);
	static void audit();
	static std::vector<std::pair<std::string, Image *>> &get_bound_images();
	static void rebind_opengl_texture0();
	// Every live shader, in creation order.
	static const std::vector<Shader *> &get_loaded_shaders();

	bool opengl = true;
	bool owns_vertex;
	bool owns_fragment;
	OpenGL_Shader *opengl_vertex;
	OpenGL_Shader *opengl_fragment;
	uint32_t opengl_program = 0;
	int32_t attribute_locations[4] = {-1, -1, -1, -1};
	float *attribute_pointers[4] = {nullptr, nullptr, nullptr, nullptr};
	std::map<std::string, int32_t> uniform_locations;

private:
	void link();

	static std::vector<Shader *> loaded_shaders;
	static std::vector<std::pair<std::string, Image *>> bound_images;
	static Shader *last_shader;
	static uint32_t opengl_texture0;
};

} // namespace zin::gfx
