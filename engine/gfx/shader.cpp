// GLSL shader programs (see shader.h).
#include "gfx/shader.h"

#include "core/error.h"
#include "core/plinth_state.h"
#include "core/text.h"
#include "gfx/gl_entry_points.h"
#include "gfx/image.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

namespace zin::gfx {

// Compiles and links GLSL programs and keeps their source, so that the GL objects can be dropped
// with `release_all` and built again with `reload_all`. Each shader enters itself in a shared list
// for this. One program is in use at a time: `use` first clears the textures and attribute
// pointers of the one before. The uniform setters write to the program in use, so `use` has to
// come before them.
std::vector<Shader *> Shader::loaded_shaders;
// The index is the texture unit; the name is the sampler the image was bound to. The image
// pointers are not owned.
std::vector<std::pair<std::string, Image *>> Shader::bound_images;
Shader *Shader::last_shader = nullptr;
// The texture last bound to unit 0 through `set_texture`, kept so that `rebind_opengl_texture0`
// can restore it.
uint32_t Shader::opengl_texture0 = 0;

namespace {

const char *attribute_names[4] = {"in_position", "in_normal", "in_texcoord", "in_colour"};
const int attribute_sizes[4] = {3, 3, 2, 4};
// Bytes per vertex: 3 + 3 + 2 + 4 = 12 floats of 4 bytes. It has to change together with the sizes
// above.
constexpr int vertex_stride = 48;
constexpr int info_log_capacity = 512;

uint32_t texture_of(Image *root)
{
	// 0 is GL's name for no texture, so a missing image unbinds the unit.
	return root && root->internal ? root->internal->opengl_texture : 0;
}

} // namespace

Shader::OpenGL_Shader *Shader::load_opengl_vertex_shader(const std::string &source, Precision precision)
{
	// Id 0 means not compiled yet. No GL call happens here; `reload` compiles the stored source
	// later.
	return new OpenGL_Shader{GL_VERTEX_SHADER, precision, 0, add_opengl_header(true, precision, source)};
}

Shader::OpenGL_Shader *Shader::load_opengl_fragment_shader(const std::string &source, Precision precision)
{
	return new OpenGL_Shader{GL_FRAGMENT_SHADER, precision, 0, add_opengl_header(false, precision, source)};
}

std::string Shader::add_opengl_header(bool, Precision, const std::string &source)
{
	// GLSL wants the version line first, so the source must not bring its own. Precision and stage
	// make no difference to the header.
	return "#version 120\n" + source;
}

Shader::D3D_Vertex_Shader *Shader::load_d3d_vertex_shader(const std::string &)
{
	throw util::Error("Direct3D shaders are not supported");
}

Shader::D3D_Fragment_Shader *Shader::load_d3d_fragment_shader(const std::string &)
{
	throw util::Error("Direct3D shaders are not supported");
}

uint32_t Shader::compile_opengl_shader(unsigned type, const std::string &source)
{
	GLuint id = glCreateShader_ptr(type);
	const GLchar *text = source.c_str();
	glShaderSource_ptr(id, 1, &text, nullptr);
	glCompileShader_ptr(id);
	GLint status = GL_FALSE;
	glGetShaderiv_ptr(id, GL_COMPILE_STATUS, &status);
	if (status == GL_TRUE) {
		return id;
	}
	// Zeroed so that the text is terminated even if the driver writes nothing.
	char log[info_log_capacity] = {};
	glGetShaderInfoLog_ptr(id, info_log_capacity, nullptr, log);
	// A failed object would only leak: nothing can use it.
	glDeleteShader_ptr(id);
	throw util::Error(util::string_format("%s shader error: %s", type == GL_VERTEX_SHADER ? "Vertex" : "Fragment", log));
}

uint32_t Shader::compile_opengl_vertex_shader(const std::string &source)
{
	return compile_opengl_shader(GL_VERTEX_SHADER, source);
}

uint32_t Shader::compile_opengl_fragment_shader(const std::string &source)
{
	return compile_opengl_shader(GL_FRAGMENT_SHADER, source);
}

Shader::Shader(OpenGL_Shader *vertex, OpenGL_Shader *fragment, bool owns_vertex, bool owns_fragment) :
	owns_vertex(owns_vertex),
	owns_fragment(owns_fragment),
	opengl_vertex(vertex),
	opengl_fragment(fragment)
{
	loaded_shaders.push_back(this);
	try {
		reload(true);
	}
	catch (util::Error &) {
		// A constructor that throws gets no destructor call, so the list entry and any GL objects
		// already made are removed here. The entry is the last one, having just been added.
		loaded_shaders.pop_back();
		release(true);
		throw;
	}
}

Shader::~Shader()
{
	auto it = std::find(loaded_shaders.begin(), loaded_shaders.end(), this);
	// The shader may be missing from the list, because `static_start` empties it without deleting
	// anything.
	if (it != loaded_shaders.end()) {
		loaded_shaders.erase(it);
	}
	// This must come before the deletes below, since it reads the ids in the stage objects.
	release(true);
	if (owns_vertex) {
		delete opengl_vertex;
	}
	if (owns_fragment) {
		delete opengl_fragment;
	}
	uniform_locations.clear();
}

void Shader::use()
{
	if (last_shader == this) {
		return;
	}
	// Done while the old program is still in use, because clearing its textures also writes its
	// sampler uniforms.
	if (last_shader) {
		unbind(last_shader);
	}
	glUseProgram_ptr(opengl_program);
	last_shader = this;
}

void Shader::unbind(Shader *previous)
{
	for (size_t unit = 0; unit < bound_images.size(); unit++) {
		previous->set_texture(bound_images[unit].first, nullptr, static_cast<int>(unit));
	}
	bound_images.clear();
	if (last_shader == previous) {
		last_shader = nullptr;
	}
	// The attribute arrays are GL state that programs share, so forgetting the pointers makes the
	// next `set_opengl_attributes` hand them over again.
	for (float *&pointer : attribute_pointers) {
		pointer = nullptr;
	}
}

void Shader::set_texture(const std::string &name, Image *image, int unit)
{
	Image *root = image ? image->get_root() : nullptr;
	// Units skipped over get an entry with no image. `unit` must not be negative.
	if (bound_images.size() <= static_cast<size_t>(unit)) {
		bound_images.resize(unit + 1, {std::string(), nullptr});
	}
	// `unbind` walks this record while it calls here; the copy keeps the name alive.
	std::string sampler = name;
	bound_images[unit] = {sampler, root};
	uint32_t texture = texture_of(root);
	// This unit stays the active one after the call.
	glActiveTexture_ptr(GL_TEXTURE0 + unit);
	glBindTexture_ptr(GL_TEXTURE_2D, texture);
	if (unit == 0) {
		opengl_texture0 = texture;
	}
	int32_t location = get_uniform_location(sampler);
	// -1 means the program has no such uniform, for instance because the GLSL compiler dropped an
	// unused one; the value is then silently skipped.
	if (location != -1) {
		glUniform1i_ptr(location, unit);
	}
}

void Shader::set_float(const std::string &name, float value)
{
	int32_t location = get_uniform_location(name);
	if (location != -1) {
		glUniform1f_ptr(location, value);
	}
}

void Shader::set_bool(const std::string &name, bool value)
{
	set_int(name, value ? 1 : 0);
}

void Shader::set_int(const std::string &name, int value)
{
	int32_t location = get_uniform_location(name);
	if (location != -1) {
		glUniform1i_ptr(location, value);
	}
}

bool Shader::set_colour(const std::string &name, SDL_Color colour)
{
	int32_t location = get_uniform_location(name);
	if (location < 0) {
		return false;
	}
	// Byte channels become 0-1, so 51 becomes 0.2.
	float v[4] = {colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a / 255.0f};
	glUniform4fv_ptr(location, 1, v);
	return true;
}

void Shader::set_matrix(const std::string &name, const glm::mat4 &matrix)
{
	int32_t location = get_uniform_location(name);
	if (location != -1) {
		// glm stores matrices by column as GL expects, so no transposing is asked for.
		glUniformMatrix4fv_ptr(location, 1, GL_FALSE, glm::value_ptr(matrix));
	}
}

bool Shader::set_float_vector(const std::string &name, int components, const float *values, int count)
{
	// `count` is the number of vectors, so `values` must hold `components` x `count` floats: 6 for
	// two vectors of 3.
	if (components < 1 || components > 4) {
		return false;
	}
	int32_t location = get_uniform_location(name);
	if (location < 0) {
		return false;
	}
	switch (components) {
		case 1: glUniform1fv_ptr(location, count, values); break;
		case 2: glUniform2fv_ptr(location, count, values); break;
		case 3: glUniform3fv_ptr(location, count, values); break;
		default: glUniform4fv_ptr(location, count, values); break;
	}
	return true;
}

int32_t Shader::get_uniform_location(const std::string &name)
{
	auto it = uniform_locations.find(name);
	if (it != uniform_locations.end()) {
		return it->second;
	}
	int32_t location = glGetUniformLocation_ptr(opengl_program, name.c_str());
	// A result of -1 is remembered too, so a missing name costs one driver query per link.
	uniform_locations[name] = location;
	return location;
}

void Shader::set_opengl_attributes(float *position, float *normal, float *texcoord, float *colour)
{
	float *pointers[4] = {position, normal, texcoord, colour};
	for (int i = 0; i < 4; i++) {
		// A location is looked up until it is found and then kept until `release`; its array is
		// enabled once, at that moment.
		if (attribute_locations[i] == -1) {
			GLint location = glGetAttribLocation_ptr(opengl_program, attribute_names[i]);
			if (location != -1) {
				attribute_locations[i] = location;
				glEnableVertexAttribArray_ptr(location);
			}
		}
		// An unchanged pointer is not sent again.
		if (attribute_locations[i] != -1 && attribute_pointers[i] != pointers[i]) {
			attribute_pointers[i] = pointers[i];
			glVertexAttribPointer_ptr(attribute_locations[i], attribute_sizes[i], GL_FLOAT, GL_FALSE, vertex_stride,
				pointers[i]);
		}
	}
}

void Shader::link()
{
	opengl_program = glCreateProgram_ptr();
	// Both stages must have been compiled by now.
	glAttachShader_ptr(opengl_program, opengl_vertex->id);
	glAttachShader_ptr(opengl_program, opengl_fragment->id);
	glLinkProgram_ptr(opengl_program);
	GLint status = GL_FALSE;
	glGetProgramiv_ptr(opengl_program, GL_LINK_STATUS, &status);
	if (status == GL_TRUE) {
		return;
	}
	// A program that did not link would draw nothing at all; say why instead.
	char log[info_log_capacity] = {};
	glGetProgramInfoLog_ptr(opengl_program, info_log_capacity, nullptr, log);
	glDeleteProgram_ptr(opengl_program);
	// Back to 0 so that a later `reload` tries to link again.
	opengl_program = 0;
	throw util::Error(util::string_format("Link error: %s", log));
}

void Shader::reload(bool)
{
	// Only what is missing gets built, so a second call does nothing. A stage owned elsewhere is
	// not compiled here and must be ready before `link` runs.
	if (owns_vertex && opengl_vertex->id == 0) {
		opengl_vertex->id = compile_opengl_shader(GL_VERTEX_SHADER, opengl_vertex->source);
	}
	if (owns_fragment && opengl_fragment->id == 0) {
		opengl_fragment->id = compile_opengl_shader(GL_FRAGMENT_SHADER, opengl_fragment->source);
	}
	if (opengl_program == 0) {
		link();
	}
}

void Shader::release(bool)
{
	// Must come first: unbinding writes sampler uniforms and needs the program to exist still.
	if (last_shader == this) {
		unbind(this);
	}
	if (owns_vertex && opengl_vertex->id != 0) {
		glDeleteShader_ptr(opengl_vertex->id);
		opengl_vertex->id = 0;
	}
	if (owns_fragment && opengl_fragment->id != 0) {
		glDeleteShader_ptr(opengl_fragment->id);
		opengl_fragment->id = 0;
	}
	if (opengl_program != 0) {
		glDeleteProgram_ptr(opengl_program);
		opengl_program = 0;
	}
	// Locations belong to one linked program, and the next link may assign others.
	uniform_locations.clear();
	for (int i = 0; i < 4; i++) {
		attribute_locations[i] = -1;
		// The arrays of a new program are unset whatever pointer was handed over before.
		attribute_pointers[i] = nullptr;
	}
}

uint32_t Shader::get_opengl_shader()
{
	return opengl_program;
}

void Shader::static_start()
{
	// Forgets the records without deleting shaders or making GL calls.
	loaded_shaders.clear();
	bound_images.clear();
	last_shader = nullptr;
	opengl_texture0 = 0;
}

void Shader::release_all(bool release_d3d)
{
	for (Shader *shader : loaded_shaders) {
		shader->release(release_d3d);
	}
	// The shaders stay listed for `reload_all`, but none is current; `update_projection` uploads
	// nothing until one is chosen again.
	plinth::current_shader = nullptr;
}

void Shader::reload_all(bool create_d3d)
{
	for (Shader *shader : loaded_shaders) {
		shader->reload(create_d3d);
	}
}

void Shader::audit()
{
}

std::vector<std::pair<std::string, Image *>> &Shader::get_bound_images()
{
	// This is the live record, so changes made through the reference affect what `unbind` clears.
	return bound_images;
}

void Shader::rebind_opengl_texture0()
{
	// 0 means no texture to restore. Otherwise unit 0 is left as the active unit.
	if (opengl_texture0 != 0) {
		glActiveTexture_ptr(GL_TEXTURE0);
		glBindTexture_ptr(GL_TEXTURE_2D, opengl_texture0);
	}
}

const std::vector<Shader *> &Shader::get_loaded_shaders()
{
	return loaded_shaders;
}

} // namespace zin::gfx
