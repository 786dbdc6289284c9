// 3-D models: a tree of frames, one of which (the frame "Model", else the first root) carries a
// skinned triangle mesh, plus a table of named skeletal animations played one at a time by key
// frames at the engine's tick rate. Models are read from the DirectX ".X" text subset
// (model_x_reader.cpp) or the engine's own binary format (model_binary.cpp, which also writes
// it); the skinning and the draw batches live in model_skin.cpp, playback in model.cpp.
//
// Meshes are held expanded, three vertices per triangle, 12 floats per vertex:
// x, y, z, nx, ny, nz, u, v, r, g, b, a.
#pragma once

#include <SDL2/SDL.h>
#include <glm/glm.hpp>

#include <cfloat>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zin::gfx {

class Image;

class Model {
public:
	static constexpr int floats_per_vertex = 12;

	// A skin weight set: how strongly the bone `name` moves each vertex of its frame.
	class alignas(16) Weights {
	public:
		std::string name;
		// One weight per expanded vertex of the frame once the mesh is built.
		std::vector<float> weights;
		glm::mat4 offset{1.0f};
	};

	// One bone track of one animation: the local matrix of the frame `name` at each key.
	class alignas(16) Bone {
	public:
		std::string name;
		std::vector<glm::mat4> keys;
		// Parent matrices × this bone's key, as last animated.
		glm::mat4 combined{1.0f};
	};

	class Animation {
	public:
		// Keys of the first bone in name order (0 without bones): the animation's length in keys.
		int key_count() const;

		std::string name;
		std::map<std::string, std::unique_ptr<Bone>> bones;
		bool precalculated = false;
		int precalculated_rate = 0;
	};

	// The weight sets that move one expanded vertex, and the bones of the current animation bound
	// to them (same order; a weight set whose bone the animation lacks is bound to null).
	struct Influence {
		std::vector<Weights *> weights;
		std::vector<Bone *> bones;
	};

	// A mesh as read, before expansion: what `Node::create_arrays` needs. Lists that the file
	// did not give stay empty with their `has_` flag false.
	struct Mesh_Source {
		std::vector<float> positions; // 3 per file vertex
		std::vector<int> faces; // 3 position indices per triangle
		std::vector<int> face_triangles; // triangles each file face was fanned into
		bool has_normals = false;
		std::vector<float> normals; // 3 per normal
		std::vector<int> normal_faces; // 3 normal indices per triangle
		bool has_texcoords = false;
		std::vector<float> texcoords; // 2 per file vertex
		bool has_colours = false;
		std::vector<float> colours; // 4 per file vertex
		// Material per file face, or per triangle when the list is not one entry per face.
		std::vector<int> materials;
		int triangles = 0;
	};

	class alignas(16) Node {
	public:
		Node();
		~Node();
		Node(const Node &) = delete;
		Node &operator=(const Node &) = delete;

		// This frame or the first in its subtree (pre-order) named `name`.
		Node *find(const std::string &name);
		// Sets every driven bone's `combined` below this frame for key `frame`; frames that the
		// animation does not drive pass `parent_matrix` on unchanged.
		void animate(Animation *animation, int frame, const glm::mat4 &parent_matrix);
		// Expands `mesh` into `vertices` and re-indexes the weight sets (filled per file vertex)
		// per expanded vertex. Indices must already be checked against their lists.
		void create_arrays(const Mesh_Source &mesh);
		// Adds a texture path; the image comes from `Model::load_texture` (may be null). Paths
		// come from model files: an empty one, an absolute one or one with ".." throws LoadError.
		void add_texture(const std::string &path);
		// The topmost ancestor.
		Node *root();

		std::string name;
		Node *parent = nullptr;
		glm::mat4 transform{1.0f};
		std::vector<float> vertices;
		std::vector<float> animated_vertices;
		// Material of each triangle; empty when the mesh has no material list.
		std::vector<int> triangle_materials;
		// One path per material that names a texture, in material order, and its image.
		std::vector<std::string> texture_paths;
		std::vector<Image *> textures;
		int num_triangles = 0;
		int num_vertices = 0;
		std::vector<Influence> influences;
		std::vector<std::unique_ptr<Weights>> weights;
		std::vector<std::unique_ptr<Node>> children;
		float bounds_min[3] = {FLT_MAX, FLT_MAX, FLT_MAX};
		float bounds_max[3] = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
	};

	using End_Callback = void (*)(void *data);

	// Playback state and the animation table; the registry refers to it.
	class Instance {
	public:
		std::map<std::string, std::unique_ptr<Animation>> animations;
		std::string current_animation;
		End_Callback end_callback = nullptr;
		void *end_callback_data = nullptr;
		bool started = false;
		int32_t elapsed = 0; // milliseconds
		int ticks_per_second = 60;
	};

	// One batch of a draw: `triangles` triangles straight from `vertices` (12 floats a vertex).
	struct Draw_Batch {
		Image *texture = nullptr;
		int texture_index = -1; // -1: untextured, drawn with the vertex colours
		float *vertices = nullptr;
		int triangles = 0;
	};
	// A whole draw. Textured draws go through the model shader with `tint`; untextured ones use
	// the shader in use and the vertex colours.
	struct Draw_List {
		bool textured = false;
		SDL_Color tint{255, 255, 255, 255};
		std::vector<Draw_Batch> batches;
	};

	// Where draws go: the vertex cache once the engine front end connects it; null draws nothing.
	static void (*draw_batches)(const Draw_List &list);
	// Texture images of materials: null until images can be loaded; `free_texture` releases
	// what `load_texture` made.
	static Image *(*load_texture)(const std::string &path);
	static void (*free_texture)(Image *image);

	// File name as opened → instance of the model read from it. Does not own the instances.
	static std::map<std::string, Instance *> loaded_models;
	static void static_start();
	// Advances every started registered instance by one logic tick and fires due end callbacks.
	static void update_all();

	Model();
	// Reads "gfx/models/" + name from the data files, or with `from_filesystem` the path itself.
	// Throws FileNotFoundError, LoadError; nothing is registered then.
	Model(const std::string &name, bool from_filesystem);
	// Reads a model from the bytes of a file and registers it under `name`.
	Model(const unsigned char *bytes, size_t size, const std::string &name);
	~Model();
	Model(const Model &) = delete;
	Model &operator=(const Model &) = delete;

	std::vector<Node *> get_nodes() const;
	Node *find(const std::string &name) const;
	void add_node(std::unique_ptr<Node> node);
	// The frame whose mesh is skinned and drawn: "Model", else the first root; null without frames.
	Node *model_node() const;

	const Instance &get_instance() const { return *instance; }
	Animation *get_animation(const std::string &name) const;
	std::string get_current_animation() const { return instance->current_animation; }
	// Selects (and binds the model node's influences to) an animation; see model.cpp.
	void set_animation(const std::string &name, End_Callback callback = nullptr, void *data = nullptr);
	void start();
	void stop();
	void reset();
	int get_current_frame() const;

	// Positions of one frame of the named animation (bind pose for ""), `num_vertices` × 12
	// floats owned by the model; null for an unknown animation or a model without frames.
	float *calc_frame(const std::string &name, int frame);
	void precalculate_animation(const std::string &name, int rate);
	void precalculate_animations(int rate);

	// The batches a draw of the current frame hands to `draw_batches`.
	Draw_List prepare_draw(SDL_Color colour, bool textured);
	void draw(SDL_Color colour, bool textured);
	void draw();
	void draw_tinted(SDL_Color colour);
	void draw_textured();
	void draw_tinted_textured(SDL_Color colour);

	// Writes the binary format through a temporary file renamed over `path`; false when it
	// cannot be written.
	bool save_binary_model(const std::string &path) const;

private:
	friend void read_x_model(Model &model, const unsigned char *bytes, size_t size);
	friend void read_binary_model(Model &model, const unsigned char *bytes, size_t size);

	void read(const std::string &name, bool from_filesystem);
	void read_bytes(const unsigned char *bytes, size_t size, const std::string &name);
	// Skins frame `frame` of `animation` (null: bind pose) into `out`.
	void compute_frame(Node *node, Animation *animation, int frame, float *out);

	std::vector<std::unique_ptr<Node>> roots;
	std::unique_ptr<Instance> instance;
	std::map<std::string, std::vector<std::vector<float>>> precalculated_frames;
};

} // namespace zin::gfx
