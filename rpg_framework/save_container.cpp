// The save container (see save_container.h): packing and unpacking in memory, and the file
// steps around them.
#include "rpg_framework/save_container.h"

#include "core/bytes.h"
#include "core/error.h"
#include "core/log.h"
#include "core/safe_write.h"

#include <SDL2/SDL.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

namespace trestle {

namespace {

constexpr size_t HEADER_SIZE = 4;

// The whole content of a file, refusing one longer than `limit` as a damaged container.
std::string read_file(SDL_RWops *file, size_t limit)
{
	Sint64 size = SDL_RWsize(file);
	if (size >= 0 && uint64_t(size) > limit) {
		throw zin::util::LoadError("Bad size in savegame!");
	}
	std::string bytes(size > 0 ? size_t(size) : 0, '\0');
	if (size < 0 || (!bytes.empty() && SDL_RWread(file, bytes.data(), bytes.size(), 1) != 1)) {
		throw zin::util::LoadError("SDL_Rwread failed while loading save");
	}
	return bytes;
}

// Inflates one zlib stream into at most `length` bytes, growing the output as the data arrives
// so that a stated length is never allocated ahead of the data that backs it. The text is what
// the stream holds, which may be less than stated; anything after the stream is not read.
bool inflate_stream(const unsigned char *data, size_t size, uint32_t length, std::string &text)
{
	z_stream z{};
	if (inflateInit(&z) != Z_OK) {
		return false;
	}
	z.next_in = const_cast<unsigned char *>(data);
	z.avail_in = uInt(std::min<size_t>(size, UINT32_MAX));
	// One byte more than stated, so a stream that holds more shows itself.
	const size_t capacity = size_t(length) + 1;
	// Saved documents usually shrink to a tenth or less; the output grows past that if needed.
	text.resize(std::min(capacity, std::max<size_t>(size * 16, 1 << 16)));
	int status = Z_OK;
	while (status == Z_OK) {
		if (z.total_out == text.size()) {
			if (text.size() == capacity) {
				break;
			}
			text.resize(std::min(capacity, text.size() * 2));
		}
		z.next_out = reinterpret_cast<unsigned char *>(text.data()) + z.total_out;
		z.avail_out = uInt(text.size() - z.total_out);
		status = inflate(&z, Z_NO_FLUSH);
	}
	const size_t produced = z.total_out;
	inflateEnd(&z);
	text.resize(produced);
	return status == Z_STREAM_END && produced <= length;
}

struct Stream_Closer {
	void operator()(SDL_RWops *stream) const { SDL_RWclose(stream); }
};

std::unique_ptr<zin::util::JSON> read_document(const std::string &text)
{
	if (text.empty()) {
		throw zin::util::LoadError("Empty save document");
	}
	std::unique_ptr<SDL_RWops, Stream_Closer> stream(SDL_RWFromConstMem(text.data(), int(text.size())));
	return std::make_unique<zin::util::JSON>(stream.get());
}

} // namespace

bool pack_savegame(const std::string &text, std::string &bytes)
{
	if (text.size() > MAX_SAVE_TEXT_LENGTH) {
		return false;
	}
	uLongf size = compressBound(uLong(text.size()));
	std::vector<unsigned char> header;
	zin::util::put_le32(header, uint32_t(text.size()));
	bytes.assign(header.begin(), header.end());
	bytes.resize(HEADER_SIZE + size);
	int status = compress(reinterpret_cast<Bytef *>(bytes.data() + HEADER_SIZE), &size,
		reinterpret_cast<const Bytef *>(text.data()), uLong(text.size()));
	if (status != Z_OK) {
		bytes.clear();
		return false;
	}
	bytes.resize(HEADER_SIZE + size);
	return true;
}

std::string unpack_savegame(const std::string &bytes)
{
	if (bytes.size() < HEADER_SIZE) {
		throw zin::util::LoadError("Bad size in savegame!");
	}
	const uint32_t length = zin::util::le32(reinterpret_cast<const unsigned char *>(bytes.data()));
	if (length > MAX_SAVE_TEXT_LENGTH) {
		throw zin::util::LoadError("Bad size in savegame!");
	}
	if (bytes.size() == HEADER_SIZE) {
		throw zin::util::LoadError("SDL_Rwread failed while loading save");
	}
	std::string text;
	if (!inflate_stream(reinterpret_cast<const unsigned char *>(bytes.data()) + HEADER_SIZE, bytes.size() - HEADER_SIZE,
			length, text)) {
		throw zin::util::LoadError("uncompress failed!");
	}
	return text;
}

bool save(const std::string &text, const std::string &filename)
{
	if (text.size() > MAX_SAVE_TEXT_LENGTH) {
		zin::util::errormsg("Could not save %s: the game is too large (%zu bytes)\n", filename.c_str(), text.size());
		return false;
	}
	if (text.empty()) {
		throw zin::util::LoadError("Empty save document");
	}
	// The document's texts are put together from fragments; the file holds the writer's form of
	// it, so that the same game always saves to the same bytes. One pass makes it and checks that
	// the text reads.
	std::string bytes;
	if (!pack_savegame(zin::util::JSON::canonical_text(text), bytes)) {
		zin::util::errormsg("Could not save %s: compression failed\n", filename.c_str());
		return false;
	}
	if (!zin::util::try_safe_write(filename, bytes)) {
		zin::util::errormsg("Could not write %s: %s\n", filename.c_str(), std::strerror(errno));
		return false;
	}
	return true;
}

zin::util::JSON *load_savegame(const std::string &filename)
{
	SDL_RWops *file = SDL_RWFromFile(filename.c_str(), "rb");
	if (file == nullptr) {
		throw zin::util::FileNotFoundError(filename + " not found!");
	}
	std::unique_ptr<SDL_RWops, Stream_Closer> stream(file);
	// No container of an acceptable length is larger than this.
	std::string bytes = read_file(file, HEADER_SIZE + compressBound(MAX_SAVE_TEXT_LENGTH));
	stream.reset();
	return read_document(unpack_savegame(bytes)).release();
}

} // namespace trestle
