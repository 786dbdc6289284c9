// The GL driver as tests and test programs want it: the software rasteriser on the calling thread,
// and its libraries kept mapped to the end so that the leak checker can tell the driver's own
// memory (which the suppressions cover) from ours.
#pragma once

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>

namespace test_support {

// The software rasteriser draws on the calling thread and keeps no shader cache: no driver
// threads are left for the leak checker to trip over at exit, and parallel test programs do not
// each start a thread per core. Must run before SDL loads the driver.
inline void use_single_threaded_driver()
{
	setenv("LP_NUM_THREADS", "0", 0);
	setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
}

// Keeps every library loaded so far mapped for good. SDL unloads the GL driver when its video
// stops; the driver's own allocations must stay attributable to it (and so suppressible) when
// the leak checker runs at exit.
inline void pin_loaded_libraries()
{
	dl_iterate_phdr(
		[](dl_phdr_info *info, size_t, void *) {
			if (info->dlpi_name && info->dlpi_name[0]) {
				dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
			}
			return 0;
		},
		nullptr);
}

} // namespace test_support
