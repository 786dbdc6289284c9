// The save container: its exact bytes, the canonical text that makes saves repeatable, the table
// of damaged files, the text read as far as its stream goes (shorter than stated, bytes after it),
// and writes that fail without touching the old save.
#include "rpg_framework/save_container.h"

#include "rpg_framework/inventory.h"
#include "rpg_framework/save_text.h"

#include "core/error.h"
#include "core/plinth_state.h"
#include "support/test_env.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

using namespace trestle;
using test_support::read_file;
using test_support::write_file;

namespace {

// Low byte first whatever the machine's own order: 100 gives the bytes 64 00 00 00 in hex.
std::string le32(uint32_t v)
{
	return {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char(v >> 24)};
}

std::string zlib(const std::string &text)
{
	// compressBound gives the worst case; compress then replaces size with the length really
	// written, and the string is cut to that.
	uLongf size = compressBound(uLong(text.size()));
	std::string out(size, '\0');
	EXPECT_EQ(compress(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(text.data()), uLong(text.size())), Z_OK);
	out.resize(size);
	return out;
}

// Takes ownership of the document that load_savegame returns as a plain pointer.
std::unique_ptr<zin::util::JSON> load(const std::filesystem::path &path)
{
	return std::unique_ptr<zin::util::JSON>(load_savegame(path.string()));
}

// What a save holds: a game section, a party member with an awkward name, a full inventory
// fragment and two areas.
std::string document()
{
	Base_Stats member;
	// The quotes and backslashes must be escaped on saving and come back unchanged.
	member.name = "Quill \"Q\" \\o/";
	member.hp = 30;
	Inventory inventory;
	inventory.add(Object(OBJECT_ITEM, 2, 5));
	// The text is put together without line breaks, so it differs from the canonical form and
	// save() has to rewrite it.
	return "{\"game\": {\"version\": 3,\"gold\": 120,\"play_time\": 50},\"players\": [{\"stats\": " + member.save() +
		"}],\"inventory\": [" + inventory.save() + "],\"milestones\": [true,false],"
		"\"areas\": {\"start\": {\"entities\": {},\"hook\": \"\"},\"cave\": {\"entities\": {},\"hook\": \"\"}}}";
}

class Save_Container : public testing::Test {
protected:
	// Declared before the file path, whose initialiser uses it.
	test_support::Temp_Dir dir;
	std::filesystem::path file = dir.path() / "save1.dat";

	// Every file in the folder: a failed write must leave no temporary file behind.
	std::vector<std::string> files() const
	{
		std::vector<std::string> names;
		for (const auto &entry : std::filesystem::directory_iterator(dir.path())) {
			names.push_back(entry.path().filename().string());
		}
		return names;
	}
};

TEST_F(Save_Container, HoldsTheLengthAndOneZlibStream)
{
	// Already in canonical form, so save() leaves it as it is and the stream can be compared byte
	// for byte: 9 characters, 88 x's and 3 more make 100.
	std::string text = "{\n\t\"a\": \"" + std::string(88, 'x') + "\"\n}";
	ASSERT_EQ(text.size(), 100u);
	ASSERT_TRUE(save(text, file.string()));
	std::string bytes = read_file(file);
	// The length is that of the text, not of the compressed stream.
	EXPECT_EQ(bytes.substr(0, 4), le32(100));
	EXPECT_EQ(bytes.substr(4), zlib(text));
	EXPECT_EQ(unpack_savegame(bytes), text);
	EXPECT_EQ(load(file)->get_root()->find("a")->as_string(), std::string(88, 'x'));
}

TEST_F(Save_Container, StoresTheCanonicalTextSoSavingAgainGivesTheSameBytes)
{
	ASSERT_TRUE(save(document(), file.string()));
	std::string first = read_file(file);
	auto json = load(file);
	std::string text = json->get_root()->to_json(0);
	EXPECT_EQ(unpack_savegame(first), text);
	EXPECT_EQ(json->get_root()->find("players")->children[0]->find("stats>name")->as_string(), "Quill \"Q\" \\o/");
	// One object was added, but empty places are saved too, so the list has its full 50 entries.
	EXPECT_EQ(json->get_root()->find("inventory")->children.size(), 50u);

	// Saving the canonical text again must change nothing; any difference would mean the form
	// depends on its input.
	ASSERT_TRUE(save(text, file.string()));
	EXPECT_EQ(read_file(file), first);
	EXPECT_EQ(files(), std::vector<std::string>{"save1.dat"});
}

struct Damage_Case {
	const char *what;
	std::string bytes;
	// Null where only the error's type matters and not its words.
	const char *message;
};

TEST_F(Save_Container, DamagedFilesGiveLoadErrors)
{
	const std::string good = le32(13) + zlib("{\"a\": [1,2]}\n");
	// A zlib stream ends in a 4-byte checksum; three bytes less leave the text complete but the
	// stream unfinished, which must still be an error.
	std::string truncated = good.substr(0, good.size() - 3);
	// The text has 13 characters but 5 are stated, so it doesn't fit the room made for it.
	std::string longer = le32(5) + zlib("{\"a\": [1,2]}\n");
	std::vector<Damage_Case> cases = {
		{"empty file", "", "Load error: Bad size in savegame!"},
		{"2-byte file", "\x01\x02", "Load error: Bad size in savegame!"},
		{"4-byte file", le32(100), "Load error: SDL_Rwread failed while loading save"},
		{"not zlib", le32(8) + "not zlib data", "Load error: uncompress failed!"},
		{"stream cut short", truncated, "Load error: uncompress failed!"},
		{"more text than stated", longer, "Load error: uncompress failed!"},
		{"huge stated length", le32(0xffffffffu) + zlib("{}"), "Load error: Bad size in savegame!"},
		{"just past the limit", le32(MAX_SAVE_TEXT_LENGTH + 1) + zlib("{}"), "Load error: Bad size in savegame!"},
		{"no document in the text", le32(7) + zlib("{\"a\": ["), nullptr},
		{"empty text", le32(0) + zlib(""), nullptr},
	};
	for (const Damage_Case &c : cases) {
		write_file(file, c.bytes);
		try {
			load(file);
			ADD_FAILURE() << c.what << " loaded";
		}
		catch (zin::util::LoadError &e) {
			// Only a LoadError is caught; an exception of another type would leave the loop and
			// fail the test.
			if (c.message) {
				EXPECT_EQ(e.error_message, c.message) << c.what;
			}
		}
	}
	// The undamaged bytes load, so the short stream above failed because of its cut and nothing
	// else.
	write_file(file, good);
	EXPECT_EQ(load(file)->get_root()->find("a")->children.size(), 2u);
}

TEST_F(Save_Container, AShorterTextThanStatedIsRead)
{
	// The text has 8 characters. The stated length is an upper bound: less is accepted, while more
	// fails, as in the table above.
	write_file(file, le32(1000) + zlib("{\"b\": 1}"));
	EXPECT_EQ(load(file)->get_root()->find("b")->as_int(), 1);
}

// The document is the one zlib stream: whatever follows it in the file is not read.
TEST_F(Save_Container, BytesAfterTheStreamAreNotRead)
{
	const std::string good = le32(8) + zlib("{\"b\": 1}");
	// The last of these is a complete stream of its own, and even that must not be taken for part
	// of the save.
	for (const std::string &after : {std::string("x"), std::string(3000, '\xff'), zlib("{\"c\": 2}")}) {
		write_file(file, good + after);
		auto json = load(file);
		EXPECT_EQ(json->get_root()->to_json(0), "{\n\t\"b\": 1\n}") << after.size() << " bytes after";
	}
}

TEST_F(Save_Container, AMissingFileIsNotFound)
{
	try {
		load(dir.path() / "nothing.dat");
		FAIL();
	}
	catch (zin::util::FileNotFoundError &e) {
		EXPECT_EQ(e.error_message, "File not found: " + (dir.path() / "nothing.dat").string() + " not found!");
	}
}

TEST_F(Save_Container, ATextThatIsNoDocumentThrowsAndLeavesTheOldSave)
{
	ASSERT_TRUE(save(document(), file.string()));
	std::string old = read_file(file);
	// The text is parsed before the file is touched, so the exception leaves the old bytes in
	// place.
	EXPECT_THROW(save("{\"name\": \"unterminated}", file.string()), zin::util::LoadError);
	EXPECT_THROW(save("", file.string()), zin::util::LoadError);
	EXPECT_EQ(read_file(file), old);
	EXPECT_EQ(files(), std::vector<std::string>{"save1.dat"});
}

// A disk that fills up mid-write: the file size limit makes the write fail after a few bytes.
TEST_F(Save_Container, AFailedWriteLeavesTheOldSaveWhole)
{
	ASSERT_TRUE(save(document(), file.string()));
	std::string old = read_file(file);
	std::string bigger = document();
	// Inserted before the closing brace, so the text stays a valid document and only the writing
	// can fail.
	bigger.insert(bigger.size() - 1, ",\"more\": \"" + std::string(5000, 'm') + "\"");
	{
		// The limit ends with this block; the same text is then saved without it, which shows that
		// the limit alone made it fail.
		test_support::File_Size_Limit limit(64);
		EXPECT_FALSE(save(bigger, file.string()));
	}
	EXPECT_EQ(read_file(file), old);
	EXPECT_EQ(files(), std::vector<std::string>{"save1.dat"});
	EXPECT_TRUE(save(bigger, file.string()));
}

TEST_F(Save_Container, AFolderThatIsMissingFailsCleanly)
{
	// A path that can't be written gives false, whereas a text that is no document throws.
	EXPECT_FALSE(save("{}", (dir.path() / "no" / "such" / "save.dat").string()));
}

// A failed write says why in the log, in the system's words: the player's "could not be saved"
// notice alone tells nobody what to mend.
TEST_F(Save_Container, AFailedWriteLogsTheSystemsReason)
{
	const test_support::Scoped_Value<int> level(zin::plinth::error_level, 3);
	// A plain file in a folder's place gives ENOTDIR even to a user whom permissions would not
	// stop.
	test_support::write_file(dir.path() / "plain", "a file, not a folder");
	const std::string path = (dir.path() / "plain" / "save1.dat").string();
	testing::internal::CaptureStdout();
	EXPECT_FALSE(save(document(), path));
	const std::string log = testing::internal::GetCapturedStdout();
	EXPECT_NE(log.find("Could not write " + path + ": " + std::strerror(ENOTDIR)), std::string::npos) << log;
}

TEST_F(Save_Container, TextsPastTheLimitAreNotWritten)
{
	// The 9 characters around the a's take the text just past the limit. Packing refuses it, and
	// save() then returns false without creating a file.
	std::string huge = "{\"a\": \"" + std::string(MAX_SAVE_TEXT_LENGTH, 'a') + "\"}";
	std::string bytes;
	EXPECT_FALSE(pack_savegame(huge, bytes));
	EXPECT_FALSE(save(huge, file.string()));
	EXPECT_FALSE(std::filesystem::exists(file));
}

} // namespace
