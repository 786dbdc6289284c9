// Fuzz target for the DirectX ".X" text reader: the bytes follow the text header.
#include "support/model_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	static const std::string header = "xof 0303txt 0032";
	std::vector<unsigned char> bytes(header.begin(), header.end());
	bytes.insert(bytes.end(), data, data + size);
	fuzz::fuzz_model(bytes);
	return 0;
}
