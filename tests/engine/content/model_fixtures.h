// Small ".X" model texts for the model tests, and loading from text without touching the disk.
#pragma once

#include "content/model.h"
#include "core/plinth_state.h"

#include "support/plinth_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace model_test {

inline std::string x_file(const std::string &body)
{
	return "xof 0303txt 0032\n" + body;
}

inline std::unique_ptr<zin::gfx::Model> load(const std::string &bytes, const std::string &name = "test.x")
{
	return std::make_unique<zin::gfx::Model>(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(), name);
}

inline std::unique_ptr<zin::gfx::Model> load_x(const std::string &body, const std::string &name = "test.x")
{
	return load(x_file(body), name);
}

// A mesh frame around `items` (placed after the mesh's faces): a unit quad of file vertices
// 0 (0, 0, 0), 1 (1, 0, 0), 2 (1, 1, 0), 3 (0, 1, 0), one face 0 1 2 3.
inline std::string quad_frame(const std::string &items, const std::string &frame = "Frame Model {")
{
	return frame + "\n Mesh {\n  4;\n  0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;;\n  1;\n  4;0,1,2,3;;\n" + items + "\n }\n}\n";
}

// Two bones under "Armature": Bone1 is a child of Bone0. The "Model" frame holds the quad;
// vertices 0 and 1 follow Bone0, vertex 3 follows Bone1 and vertex 2 both, half each. The root
// places everything 5 units along z. "Walk" has two keys: Bone0 (rotation, scale and position
// keys) moves from the origin to x 1; Bone1 (matrix keys, offset -1 along y) sits 3 above its
// parent, so 2 above once offset.
inline const std::string two_bone_model = x_file(R"(// two bones
template Frame {
 <3D82AB46-62DA-11cf-AB39-0020AF71E433>
 [...]
}
AnimTicksPerSecond { 60; }
Frame Root {
 FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,5,1;; }
 Frame Armature {
  Frame Bone0 {
   Frame Bone1 {
   }
  }
 }
 Frame Model {
  Mesh Body {
   4;
   0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;;
   1;
   4;0,1,2,3;;
   MeshNormals { 1; 0;0;1;; 1; 4;0,0,0,0;; }
   MeshTextureCoords { 4; 0;0;, 1;0;, 1;1;, 0;1;; }
   MeshMaterialList { 1; 1; 0;;
    Material Red { 1;0;0;1;; 5; 0;0;0;; 0;0;0;; TextureFilename { "wood.tga"; } }
   }
   XSkinMeshHeader { 2; 4; 2; }
   SkinWeights { "Bone0"; 3; 0,1,2; 1,1,0.5; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
   SkinWeights { "Bone1"; 2; 2,3; 0.5,1; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,-1,0,1;; }
  }
 }
}
AnimationSet Walk {
 Animation {
  {Bone0}
  AnimationKey { 0; 2; 0;4;1,0,0,0;;, 10;4;1,0,0,0;;; }
  AnimationKey { 1; 2; 0;3;1,1,1;;, 10;3;1,1,1;;; }
  AnimationKey { 2; 2; 0;3;0,0,0;;, 10;3;1,0,0;;; }
 }
 Animation {
  AnimationKey { 4; 2;
   0;16;1,0,0,0, 0,1,0,0, 0,0,1,0, 0,3,0,1;;,
   10;16;1,0,0,0, 0,1,0,0, 0,0,1,0, 0,3,0,1;;;
  }
  {Bone1}
 }
}
)");

// Tests whose models log unknown sections or animations on purpose keep the log quiet.
class Quiet_Log_Test : public test_support::Plinth_Test {
protected:
	void SetUp() override { zin::plinth::error_level = 0; }
};

} // namespace model_test
