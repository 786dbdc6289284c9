// Audio module start and stop. The device and mixer arrive with the audio module proper; until
// then the engine runs silent.
#include "audio/audio.h"
#include "audio/mml.h"

#include "core/error.h"

namespace zin::audio {

bool static_start()
{
	return true;
}

bool start()
{
	return true;
}

void end()
{
}

MML::MML(const std::string &filename, bool)
{
	throw util::LoadError("no MML synthesiser in this build: " + filename);
}

MML::~MML() = default;

void MML::play(bool)
{
}

void MML::stop()
{
}

bool MML::is_playing()
{
	return false;
}

} // namespace zin::audio
