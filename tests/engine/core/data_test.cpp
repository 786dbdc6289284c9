// Data file access: through the archive object or straight from the data folder beside the
// executable, the whole-file readers, and the stream helpers.
#include "core/cpa.h"
#include "core/data.h"
#include "core/error.h"
#include "core/plinth_state.h"

#include "support/plinth_state.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace zin::util;
namespace fs = std::filesystem;

namespace {

// Checks file reads against a small data folder in a temporary working directory, comparing
// contents and the messages of thrown errors, which error_of turns into strings. The fixture sets
// use_cwd and writes the files before it builds the CPA, then publishes it through the global
// zin::plinth::cpa, which the free functions consult. Tests swap or clear that global to change
// where reads go. The stream helpers are tested apart, on memory streams without the fixture.
std::string error_of(void (*action)())
{
	try {
		action();
	}
	catch (Error &e) {
		return e.error_message;
	}
	return "no error";
}

// A data folder in a fresh working directory, served by a folder-mode archive object.
class Data_Test : public test_support::Plinth_Test {
protected:
	void SetUp() override
	{
		zin::plinth::use_cwd = true;
		// The explicit length keeps the NUL byte and what follows: 6 + 1 + 5 = 12.
		test_support::write_file(dir.path() / "data/text.txt", std::string("before\0after", 12));
		test_support::write_file(dir.path() / "data/empty.txt", "");
		// Lies outside data, so a refusal of "../lines.txt" concerns a file that does exist.
		test_support::write_file(dir.path() / "lines.txt", "one\ntwo");
		cpa = std::make_unique<CPA>();
		zin::plinth::cpa = cpa.get();
	}
	test_support::Temp_Dir dir;
	test_support::Scoped_Cwd cwd{dir.path()};
	// Owns the archive; the global holds a plain pointer to it. Declared last, it is destroyed
	// before the working directory is restored and the folder goes.
	std::unique_ptr<CPA> cpa;
};

} // namespace

TEST_F(Data_Test, ReadsThroughTheArchiveObject)
{
	int size = 0;
	SDL_RWops *file = open_file("text.txt", &size);
	EXPECT_EQ(size, 12);
	close_file(file);
	// Text ends at the first NUL, while slurp_file below returns all 12 bytes.
	EXPECT_EQ(load_text("text.txt"), "before");
	unsigned char *bytes = slurp_file("text.txt", &size);
	EXPECT_EQ(std::string(reinterpret_cast<char *>(bytes), size_t(size)), std::string("before\0after", 12));
	delete[] bytes;

	EXPECT_EQ(error_of([] { open_file("missing.txt"); }), "File not found: missing.txt");
	EXPECT_EQ(error_of([] { load_text("missing.txt"); }), "File not found: missing.txt");
	// An empty file is reported just like a missing one.
	EXPECT_EQ(error_of([] { load_text("empty.txt"); }), "File not found: empty.txt");
	EXPECT_EQ(error_of([] { open_file("../lines.txt"); }), "File not found: ../lines.txt");
}

TEST_F(Data_Test, AnOptionalFileThatIsMissingIsNothingAndIsRememberedWhileTheDataStay)
{
	EXPECT_EQ(load_optional_text("text.txt"), std::optional<std::string>("before"));
	for (const char *name : {"missing.txt", "nowhere/missing.txt", "../lines.txt", "/etc/passwd", "empty.txt"}) {
		EXPECT_EQ(load_optional_text(name), std::nullopt) << name;
	}
	// Data files don't come and go while the game runs: a miss is answered from memory...
	test_support::write_file(dir.path() / "data/missing.txt", "here now");
	EXPECT_EQ(load_optional_text("missing.txt"), std::nullopt);
	// ...until the data come from elsewhere.
	cpa = std::make_unique<CPA>();
	// The assignment has destroyed the archive the global pointed at, so the global must be set
	// before the next read.
	zin::plinth::cpa = cpa.get();
	EXPECT_EQ(load_optional_text("missing.txt"), std::optional<std::string>("here now"));
}

TEST_F(Data_Test, WithoutAnArchiveReadsBesideTheExecutable)
{
	// With no archive the working directory is not searched, even though use_cwd is set and
	// data/text.txt exists there.
	zin::plinth::cpa = nullptr;
	char *base = SDL_GetBasePath();
	std::string expected = std::string("File not found: ") + base + "data/text.txt";
	SDL_free(base);
	EXPECT_EQ(error_of([] { open_file("text.txt"); }), expected);
	EXPECT_EQ(error_of([] { open_file("/etc/passwd"); }).find("File not found: "), 0u);
}

TEST_F(Data_Test, ReadsFileSystemPaths)
{
	std::string path = (dir.path() / "lines.txt").string();
	int size = 0;
	unsigned char *bytes = slurp_file_from_filesystem(path, &size);
	EXPECT_EQ(std::string(reinterpret_cast<char *>(bytes), size_t(size)), "one\ntwo");
	delete[] bytes;
	// The last line gains a newline it did not have in the file.
	EXPECT_EQ(load_text_from_filesystem(path), "one\ntwo\n");
	// A missing file gives empty text here, whereas slurp_file_from_filesystem throws.
	EXPECT_EQ(load_text_from_filesystem(path + ".missing"), "");

	std::string empty = (dir.path() / "data/empty.txt").string();
	try {
		delete[] slurp_file_from_filesystem(empty);
		ADD_FAILURE() << "an empty file reads as a failure";
	}
	catch (LoadError &e) {
		EXPECT_EQ(e.error_message, "Load error: " + empty);
	}
	EXPECT_THROW(delete[] slurp_file_from_filesystem(path + ".missing"), FileNotFoundError);
}

TEST(Data_Streams, ByteAndLineHelpers)
{
	const char letters[] = "abcdefg";
	SDL_RWops *s = SDL_RWFromConstMem(letters, 7);
	char buf[8];
	// The count is of characters without the terminator, so reading 5 fills 6 bytes of the buffer.
	ASSERT_EQ(SDL_fgets(s, buf, 5), buf);
	EXPECT_STREQ(buf, "abcde");
	ASSERT_EQ(SDL_fgets(s, buf, 5), buf);
	EXPECT_STREQ(buf, "fg");
	EXPECT_EQ(SDL_fgets(s, buf, 5), nullptr);
	SDL_RWclose(s);

	s = SDL_RWFromConstMem("ab\ncd", 5);
	ASSERT_EQ(SDL_fgets(s, buf, 7), buf);
	EXPECT_STREQ(buf, "ab\n");
	// A count of zero returns null even though "cd" is still unread.
	EXPECT_EQ(SDL_fgets(s, buf, 0), nullptr);
	SDL_RWclose(s);

	const unsigned char high[] = {0xFF};
	s = SDL_RWFromConstMem(high, 1);
	// A byte of 255 must stay distinct from -1, which marks the end.
	EXPECT_EQ(SDL_fgetc(s), 255);
	EXPECT_EQ(SDL_fgetc(s), -1);
	SDL_RWclose(s);

	// Zero filled, so the text written below is terminated for the string comparison.
	char out[1200] = {};
	s = SDL_RWFromMem(out, sizeof out);
	// Only the low byte is written: 0x141 becomes 0x41, which is 'A'. The result is the number
	// written, not the character.
	EXPECT_EQ(SDL_fputc(0x141, s), 1);
	EXPECT_EQ(SDL_fputs("bc", s), 0);
	EXPECT_EQ(SDL_fprintf(s, "%d-%s", 7, "x"), 3);
	EXPECT_STREQ(out, "Abc7-x");
	// Formatted output is cut at 999 characters; the stream still had room for all 1100.
	EXPECT_EQ(SDL_fprintf(s, "%s", std::string(1100, 'y').c_str()), 999);
	SDL_RWclose(s);

	s = SDL_RWFromConstMem("z", 1);
	// A stream over constant memory refuses writes.
	EXPECT_EQ(SDL_fputc('q', s), -1);
	SDL_RWclose(s);
}
