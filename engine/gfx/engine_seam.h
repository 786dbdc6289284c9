// The GUI module's drawing calls connected to the graphics module; installed while video is up.
#pragma once

namespace zin::gfx::internal {

void install_engine_seam();
void remove_engine_seam();

} // namespace zin::gfx::internal
