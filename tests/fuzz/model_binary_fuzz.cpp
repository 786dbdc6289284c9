// Fuzz target for the binary model reader: the bytes follow the "cpm " magic.
#include "support/model_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	std::vector<unsigned char> bytes{'c', 'p', 'm', ' '};
	bytes.insert(bytes.end(), data, data + size);
	fuzz::fuzz_model(bytes);
	return 0;
}
