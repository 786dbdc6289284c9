// The data archive: index parsing and its hardening, shared entry buffers, finding the data
// source, and the data folder mode.
#include "core/cpa.h"
#include "core/data.h"
#include "core/error.h"
#include "core/log.h"
#include "core/plinth_state.h"

#include "support/plinth_state.h"
#include "support/test_env.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <memory>

using zin::util::CPA;
namespace fs = std::filesystem;

namespace {

// Packs bytes as a zlib stream, the form in which entries lie in the data section. Even empty
// input gives a few bytes, for the stream's header and checksum.
std::string deflate(const std::string &bytes)
{
	// The length works both ways: compress takes it as the room available and sets it to the size
	// used, and the string is then cut to that.
	uLongf length = compressBound(uLong(bytes.size()));
	std::string packed(length, '\0');
	compress(reinterpret_cast<Bytef *>(packed.data()), &length, reinterpret_cast<const Bytef *>(bytes.data()), uLong(bytes.size()));
	packed.resize(length);
	return packed;
}

// An archive laid out by hand: `data` is the data section and `index` the info section, with
// the header's D given separately so that it can lie.
std::string archive(long long data_size, const std::string &data, const std::string &index)
{
	// Nothing separates the magic from the number, so 12 bytes of data begin with "CPA212" and a
	// line feed. The info section is found by skipping that many bytes, so a wrong number moves
	// its start.
	return "CPA2" + std::to_string(data_size) + "\n" + data + index;
}

// One info line: unpacked size, packed size, name. The name comes last and runs to the line feed,
// so it may hold spaces itself.
std::string line(const std::string &bytes, const std::string &packed, const std::string &name)
{
	return std::to_string(bytes.size()) + " " + std::to_string(packed.size()) + " " + name + "\n";
}

// A well-formed archive of the given entries.
std::string archive_of(const std::vector<std::pair<std::string, std::string>> &entries)
{
	// Both strings grow in the same order because the index stores no offsets: an entry starts
	// where the packed sizes before it add up to.
	std::string data, index;
	for (const auto &[name, bytes] : entries) {
		std::string packed = deflate(bytes);
		data += packed;
		index += line(bytes, packed, name);
	}
	return archive((long long)data.size(), data, index);
}

std::string read_stream(SDL_RWops *stream)
{
	std::string bytes(size_t(SDL_RWsize(stream)), '\0');
	// Rewinds first, so that a stream already read in part still gives all its bytes.
	SDL_RWseek(stream, 0, RW_SEEK_SET);
	SDL_RWread(stream, bytes.data(), 1, bytes.size());
	return bytes;
}

// Runs each test in an empty working directory with the log going to a file of its own.
class Cpa_Test : public test_support::Plinth_Test {
protected:
	void SetUp() override
	{
		// The log has a folder of its own, which leaves the working directory empty for the search
		// for archives. It is opened before a test builds a CPA, since the constructor already
		// logs.
		log_path = log_dir.path() / "log.txt";
		zin::util::internal::open_log_file(log_path.string());
		zin::plinth::use_cwd = true;
	}
	// Runs before the members are destroyed, so the log is closed while its folder still exists.
	void TearDown() override { zin::util::internal::close_log_file(); }
	std::string log_text()
	{
		// Without the flush, lines still held in the buffer would be missing from the file.
		zin::util::internal::flush_log_file();
		return test_support::read_file(log_path);
	}
	// The archive written as "a.cpa" and opened as the engine would.
	std::unique_ptr<CPA> load(const std::string &bytes)
	{
		test_support::write_file(dir.path() / "a.cpa", bytes);
		return std::make_unique<CPA>();
	}
	// The reason the archive was refused, as logged.
	std::string refusal(const std::string &bytes)
	{
		test_support::write_file(dir.path() / "a.cpa", bytes);
		// The log grows through all the cases of a test, so the search is limited to what this
		// attempt adds.
		size_t before = log_text().size();
		try {
			// This relies on there being no data folder: only then does a refused archive make the
			// constructor throw. With one present, the fallback would succeed and be reported as
			// "accepted".
			CPA cpa;
			return "accepted";
		}
		catch (zin::util::Error &e) {
			EXPECT_EQ(e.error_message, "No CPA archive or data/ directory found!");
		}
		std::string logged = log_text().substr(before);
		// The closing marker is longer than a bare bracket because a reason can contain brackets
		// itself, as "(0x43504131)" does. If either marker is missing, the whole new log text is
		// returned, to show up in the failed comparison.
		std::string open = "Couldn't load CPA (", close = "), trying to load from the filesystem...";
		size_t a = logged.find(open), b = logged.find(close);
		return a == std::string::npos || b == std::string::npos ? logged : logged.substr(a + open.size(), b - a - open.size());
	}

	test_support::Temp_Dir log_dir;
	test_support::Temp_Dir dir;
	test_support::Scoped_Cwd cwd{dir.path()};
	fs::path log_path;
};

} // namespace

TEST_F(Cpa_Test, ReadsEntriesOfAGoodArchive)
{
	std::string big(100000, 'z');
	// Changes every seventh byte, so that the content is not one long run and a misplaced or cut
	// read would show.
	for (size_t i = 0; i < big.size(); i += 7) {
		big[i] = char(i * 31);
	}
	auto cpa = load(archive_of({{"gfx/a.txt", "hello"}, {"big.bin", big}, {"name with spaces", "s"}}));
	EXPECT_NE(log_text().find("Using a.cpa.\n"), std::string::npos);
	EXPECT_FALSE(cpa->is_folder_mode());
	// The names come back sorted, not in the order of the archive, where "gfx/a.txt" is first.
	EXPECT_EQ(cpa->get_all_filenames(), (std::vector<std::string>{"big.bin", "gfx/a.txt", "name with spaces"}));
	EXPECT_TRUE(cpa->exists("gfx/a.txt"));
	EXPECT_FALSE(cpa->exists("GFX/a.txt"));

	int size = 0;
	SDL_RWops *stream = cpa->open("big.bin", &size);
	ASSERT_NE(stream, nullptr);
	EXPECT_EQ(size, int(big.size()));
	EXPECT_EQ(read_stream(stream), big);
	EXPECT_EQ(SDL_RWwrite(stream, "x", 1, 1), 0u) << "entry streams are read-only";
	cpa->close(stream);

	stream = cpa->open("name with spaces");
	ASSERT_NE(stream, nullptr);
	EXPECT_EQ(read_stream(stream), "s");
	cpa->close(stream);

	// With the third argument true, the pointer returned is not a stream but the plain byte
	// buffer. It belongs to the caller, who frees it with delete[] and does not pass it to close.
	auto raw = reinterpret_cast<unsigned char *>(cpa->open("gfx/a.txt", &size, true));
	ASSERT_NE(raw, nullptr);
	EXPECT_EQ(std::string(reinterpret_cast<char *>(raw), size_t(size)), "hello");
	delete[] raw;
	EXPECT_EQ(cpa->open("missing", &size), nullptr);
}

TEST_F(Cpa_Test, RefusesBrokenIndexes)
{
	std::string a = "alpha", pa = deflate(a);
	std::string b = "bravo!", pb = deflate(b);
	std::string d = pa + pb;
	long long n = (long long)d.size();
	// The magic is reported as four bytes in hexadecimal, with zeros for those the file lacks, so
	// "CP" gives 0x43500000. Deflate reaches at most about 1032 to 1, so 13 packed bytes cannot
	// yield 100000. The gigabyte row has a ratio of only 20, which leaves the size limit to catch
	// it. Its packed size is also far beyond the data, yet the reason is the info section, so a
	// line is checked before the total.
	struct Case {
		const char *what;
		std::string bytes;
		std::string reason;
	} cases[] = {
		{"fourth magic byte", "CPA1" + std::to_string(n) + "\n" + d + line(a, pa, "a"), "CPA magic is unknown! (0x43504131)"},
		{"cut inside the magic", "CP", "CPA magic is unknown! (0x43500000)"},
		{"header cut short", "CPA212", "Invalid CPA: corrupt header"},
		{"negative data size", archive(-5, d, line(a, pa, "a")), "Invalid CPA: corrupt header"},
		{"one space", archive(n, d, "5 a\n"), "Invalid CPA: corrupt info section"},
		{"only space last", archive(n, d, "5 \n"), "Invalid CPA: corrupt info section"},
		{"sizes past the data", archive(n - 1, d, line(a, pa, "a") + line(b, pb, "b")), "Invalid CPA: total file sizes > data size"},
		{"negative size", archive(n, d, "-5 " + std::to_string(pa.size()) + " a\n"), "Invalid CPA: corrupt info section"},
		{"negative compressed size", archive(n, d, "5 -3 a\n"), "Invalid CPA: corrupt info section"},
		{"more than zlib can inflate to", archive(n, d, "100000 13 a\n"), "Invalid CPA: corrupt info section"},
		{"over a gigabyte", archive(n, d, "2000000000 99999999 a\n"), "Invalid CPA: corrupt info section"},
		{"overflowing digits", archive(n, d, "5 99999999999999999999999 a\n"), "Invalid CPA: corrupt info section"},
		{"line after a good one", archive(n, d, line(a, pa, "a") + "junk\n"), "Invalid CPA: corrupt info section"},
	};
	// One bad line refuses the whole archive, even after good ones, so no case ends with a partly
	// filled index.
	for (const Case &c : cases) {
		EXPECT_EQ(refusal(c.bytes), c.reason) << c.what;
	}
}

TEST_F(Cpa_Test, ReadsTheEdgesOfTheInfoSection)
{
	std::string a = "alpha", pa = deflate(a);
	std::string b = "bravo!", pb = deflate(b);
	std::string d = pa + pb;
	long long n = (long long)d.size();
	// Makes an info line of exactly 998 characters without its line feed. The helper's line for an
	// empty name counts the line feed, hence the + 1: with "5 13 " in front, the name gets 993
	// characters. One more makes the line too long, and it ends the index without an error.
	std::string long_name(998 - line(a, pa, "").size() + 1, 'n');
	std::string too_long(long_name + "x");
	struct Case {
		const char *what;
		std::string bytes;
		std::vector<std::string> names;
		std::vector<std::string> contents;
	} cases[] = {
		{"data size past the end", archive(n + 1000, d, line(a, pa, "a")), {}, {}},
		{"smaller total than the data", archive(n + 10, d + std::string(10, '\0'), line(a, pa, "a")), {"a"}, {"alpha"}},
		{"no final line feed", archive(n, d, line(a, pa, "a") + line(b, pb, "b").substr(0, line(b, pb, "b").size() - 1)), {"a", "b"}, {"alpha", "bravo!"}},
		{"empty line ends it", archive(n, d, line(a, pa, "a") + "\n" + "junk"), {"a"}, {"alpha"}},
		{"NUL line ends it", archive(n, d, line(a, pa, "a") + std::string(1, '\0') + "junk\n"), {"a"}, {"alpha"}},
		{"998 characters", archive(n, d, line(a, pa, long_name)), {long_name}, {"alpha"}},
		{"999 characters end it", archive(n, d, line(a, pa, too_long) + line(b, pb, "b")), {}, {}},
		{"carriage return kept", archive(n, d, line(a, pa, "a\r")), {"a\r"}, {"alpha"}},
		// The later line wins, and the offsets still run past both.
		{"duplicate names", archive(n, d, line(a, pa, "x") + line(b, pb, "x")), {"x"}, {"bravo!"}},
	};
	// These archives all load, in contrast to the refused ones. A data size past the end of the
	// file or an overlong first line just gives an archive without entries.
	for (const Case &c : cases) {
		auto cpa = load(c.bytes);
		EXPECT_EQ(cpa->get_all_filenames(), c.names) << c.what;
		// Opening the entries as well as listing them checks the offsets, which a wrong start of
		// the data would spoil.
		for (size_t i = 0; i < c.names.size() && i < c.contents.size(); i++) {
			SDL_RWops *stream = cpa->open(c.names[i]);
			ASSERT_NE(stream, nullptr) << c.what;
			EXPECT_EQ(read_stream(stream), c.contents[i]) << c.what;
			cpa->close(stream);
		}
	}
}

TEST_F(Cpa_Test, EntriesThatDoNotInflateCannotBeOpened)
{
	std::string a = "alpha", pa = deflate(a);
	std::string empty_packed = deflate("");
	std::string garbage = "not zlib at all";
	std::string d = pa + pa + garbage + empty_packed;
	// The sizes are plausible enough for the index to be accepted, so the failure comes at open.
	// "alpha" has five bytes, and both 4 and 6 are refused: the unpacked size has to match
	// exactly. The last entry is a valid stream of nothing, and an entry of size 0 does not open
	// either.
	std::string index = "4 " + std::to_string(pa.size()) + " short\n" + "6 " + std::to_string(pa.size()) + " long\n" +
	                    "5 " + std::to_string(garbage.size()) + " garbage\n" + "0 " + std::to_string(empty_packed.size()) + " empty\n";
	auto cpa = load(archive((long long)d.size(), d, index));
	for (std::string name : {"short", "long", "garbage", "empty"}) {
		EXPECT_EQ(cpa->open(name), nullptr) << name;
	}
	EXPECT_EQ(cpa->open("long", nullptr, true), nullptr);
	// Leftover buffers are reported when the archive is destroyed, so it has to go before the log
	// is read. A failed open must not leave one behind.
	cpa.reset();
	EXPECT_EQ(log_text().find("Unfreed"), std::string::npos);
}

TEST_F(Cpa_Test, SharesOneBufferPerEntryUntilTheLastClose)
{
	auto cpa = load(archive_of({{"a", "shared bytes"}, {"b", "other"}}));
	SDL_RWops *first = cpa->open("a");
	SDL_RWops *second = cpa->open("a");
	ASSERT_NE(first, nullptr);
	ASSERT_NE(second, nullptr);
	char c;
	// Moves the first stream alone. The two share their bytes but not their position.
	SDL_RWread(first, &c, 1, 1);
	EXPECT_EQ(SDL_RWtell(first), 1);
	EXPECT_EQ(SDL_RWtell(second), 0) << "each stream keeps its own position";
	// One user is left after this, so the buffer has to stay valid for the second stream.
	cpa->close(first);
	EXPECT_EQ(read_stream(second), "shared bytes");

	// A library that closes the stream itself leaves the release to free_data.
	SDL_RWops *third = cpa->open("a");
	SDL_RWclose(third);
	// The stream is already gone at this point, so the pointer is good only as a value to look up.
	// The call gives back this stream's share of the buffer, and the close below then releases the
	// last one.
	cpa->free_data(third);
	cpa->close(second);
	cpa.reset();
	EXPECT_EQ(log_text().find("Unfreed"), std::string::npos);

	cpa = load(archive_of({{"a", "shared bytes"}, {"b", "other"}}));
	SDL_RWops *left_open = cpa->open("b");
	cpa.reset();
	EXPECT_NE(log_text().find("Unfreed CPA data (unclosed file): b!\n"), std::string::npos);
	// Destroying the archive reports the open entry but leaves the stream object to its holder.
	SDL_RWclose(left_open);
}

TEST_F(Cpa_Test, FallsBackToTheDataFolder)
{
	test_support::write_file(dir.path() / "a.cpa", "CPA1 broken");
	// A folder whose name differs only in case does not count, so the constructor still throws.
	fs::create_directory(dir.path() / "Data");
	EXPECT_THROW(CPA(), zin::util::Error);
	EXPECT_NE(log_text().find("Couldn't load CPA (CPA magic is unknown! (0x43504131)), trying to load from the filesystem...\n"), std::string::npos);

	fs::create_directory(dir.path() / "data");
	// The broken archive is still in place, so the folder is used after the archive has failed.
	CPA cpa;
	EXPECT_TRUE(cpa.is_folder_mode());
	EXPECT_NE(log_text().find("Using data/.\n"), std::string::npos);
}

TEST_F(Cpa_Test, ReadsTheDataFolder)
{
	test_support::write_file(dir.path() / "data/top.txt", "top");
	test_support::write_file(dir.path() / "data/sub/inner.txt", "inner");
	// The length is given because a string made from the literal alone would end at the first NUL
	// and be empty.
	test_support::write_file(dir.path() / "data/sub/deeper/x.bin", std::string("\0\1\2", 3));
	test_support::write_file(dir.path() / "data/.hidden", "h");
	test_support::write_file(dir.path() / "data/sub/.git/config", "h");
	test_support::write_file(dir.path() / "data/empty.txt", "");
	test_support::write_file(dir.path() / "secret.txt", "outside");
	// A folder without content is listed under its own name, while "sub" appears only through its
	// files. Names that begin with a dot are left out, along with whatever lies below them.
	fs::create_directories(dir.path() / "data/nothing");
	CPA cpa;
	ASSERT_TRUE(cpa.is_folder_mode());

	std::vector<std::string> names = cpa.get_all_filenames();
	// A folder is listed in whatever order the file system gives, unlike the index of an archive,
	// so the names are sorted before comparing.
	std::sort(names.begin(), names.end());
	EXPECT_EQ(names, (std::vector<std::string>{"empty.txt", "nothing", "sub/deeper/x.bin", "sub/inner.txt", "top.txt"}));

	int size = 0;
	SDL_RWops *stream = cpa.open("sub/deeper/x.bin", &size);
	ASSERT_NE(stream, nullptr);
	EXPECT_EQ(size, 3);
	EXPECT_EQ(read_stream(stream), std::string("\0\1\2", 3));
	cpa.close(stream);

	// An empty file is listed but cannot be opened, just like an archive entry of size 0.
	EXPECT_EQ(cpa.open("empty.txt"), nullptr);
	EXPECT_EQ(cpa.open("missing.txt"), nullptr);
	// All three paths lead to a file that exists, so the null comes from refusing to leave the
	// data folder and not from a missing file. The second one enters "sub" first, so looking at
	// the start of the path would not be enough.
	for (std::string outside : {std::string("../secret.txt"), std::string("sub/../../secret.txt"), (dir.path() / "secret.txt").string()}) {
		EXPECT_EQ(cpa.open(outside), nullptr) << outside;
	}
	auto raw = reinterpret_cast<unsigned char *>(cpa.open("top.txt", &size, true));
	ASSERT_NE(raw, nullptr);
	EXPECT_EQ(std::string(reinterpret_cast<char *>(raw), size_t(size)), "top");
	delete[] raw;

	auto other = std::make_unique<CPA>();
	SDL_RWops *left_open = other->open("top.txt");
	// Folder mode reports a stream left open as well, but with a message that does not name the
	// file.
	other.reset();
	EXPECT_NE(log_text().find("Unclosed file!\n"), std::string::npos);
	SDL_RWclose(left_open);
}
