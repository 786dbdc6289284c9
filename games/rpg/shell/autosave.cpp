// Autosaves (see autosave.h): the file steps of one autosave on POSIX calls, the thread and its
// requests, and when an autosave may be taken.
#include "rpg/shell/autosave.h"

#include "rpg/shell/game_queries.h"
#include "rpg/shell/instance.h"
#include "rpg/shell/save_files.h"

#include "core/error.h"
#include "core/log.h"
#include "rpg_framework/globals.h"

#include <exception>
#include <memory>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bramblet {

namespace {

constexpr int autosaves_per_slot = 5;

// Presses waiting in the queue count; the party walking does not.
const Settings_Question autosave_question{true, true, false, false};

// The game's one thread; made and ended by the entry function.
std::unique_ptr<Autosave_Thread> game_autosave_thread;

bool exists(const std::string &path)
{
	return ::access(path.c_str(), F_OK) == 0;
}

// Makes `to` hold what `from` holds (nothing, when `from` is missing). `from` stays in place: a
// hard link is renamed over `to`, which so holds either its old file or the new one throughout.
void shift(const std::string &from, const std::string &to)
{
	if (!exists(from)) {
		::unlink(to.c_str());
		return;
	}
	const std::string link = to + ".link";
	::unlink(link.c_str());
	if (::link(from.c_str(), link.c_str()) == 0) {
		if (std::rename(link.c_str(), to.c_str()) != 0) {
			zin::util::errormsg("Could not move %s on: error %d\n", from.c_str(), errno);
		}
		// A rename between two names of one file leaves both in place.
		::unlink(link.c_str());
		return;
	}
	// A file system without hard links: moved, so `from` is missing until its place is filled.
	if (std::rename(from.c_str(), to.c_str()) != 0) {
		zin::util::errormsg("Could not move %s on: error %d\n", from.c_str(), errno);
	}
}

// Keeps the renames of the folder that holds `path` on disk.
void sync_folder_of(const std::string &path)
{
	const size_t slash = path.rfind('/');
	const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
	const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (fd >= 0) {
		::fsync(fd);
		::close(fd);
	}
}

} // namespace

Autosave_Job running_game_autosave_job()
{
	Autosave_Job job;
	job.slot = [] {
		const Globals *g = game_globals();
		return g ? g->save_slot : -1;
	};
	job.write = [](const std::string &path) {
		auto *game = running_game();
		if (game == nullptr) {
			return false;
		}
		count_play_time(*game, trestle::Globals::get_ticks());
		return write_running_game(path);
	};
	return job;
}

bool write_autosave(int slot, const Autosave_Writer &write)
{
	const std::string prefix = autosave_prefix(slot);
	std::string names[autosaves_per_slot];
	for (int i = 0; i < autosaves_per_slot; i++) {
		names[i] = save_filename(i, prefix);
	}
	// Beside the autosaves, under a name the game never reads as one.
	const std::string next = save_dir() + "/" + prefix + "new.dat";
	if (!write(next) || !exists(next)) {
		::unlink(next.c_str());
		return false;
	}
	for (int i = autosaves_per_slot - 1; i > 0; i--) {
		shift(names[i - 1], names[i]);
	}
	if (std::rename(next.c_str(), names[0].c_str()) != 0) {
		zin::util::errormsg("Could not make %s the newest autosave: error %d\n", next.c_str(), errno);
		return false;
	}
	sync_folder_of(names[0]);
	for (const std::string &name : names) {
		// Missing places are skipped.
		::utimensat(AT_FDCWD, name.c_str(), nullptr, 0);
	}
	return true;
}

Autosave_Thread::Autosave_Thread(Autosave_Job job) : job(std::move(job)), thread(&Autosave_Thread::loop, this)
{
}

Autosave_Thread::~Autosave_Thread()
{
	end();
}

bool Autosave_Thread::request()
{
	std::unique_lock lock(mutex);
	if (end_requested) {
		return false;
	}
	do_autosave = true;
	wake.notify_one();
	handled.wait(lock, [this] { return !do_autosave; });
	return last_written;
}

void Autosave_Thread::end()
{
	{
		std::lock_guard lock(mutex);
		if (end_requested) {
			return;
		}
		end_requested = true;
	}
	wake.notify_one();
	thread.join();
}

void Autosave_Thread::loop()
{
	pthread_setname_np(pthread_self(), "autosave_thread");
	std::unique_lock lock(mutex);
	for (;;) {
		wake.wait(lock, [this] { return end_requested || do_autosave; });
		if (end_requested) {
			break;
		}
		// The requester waits; the mutex stays free while the game is written.
		lock.unlock();
		const bool written = handle();
		lock.lock();
		last_written = written;
		do_autosave = false;
		handled.notify_all();
	}
	// No request is left waiting.
	last_written = false;
	do_autosave = false;
	handled.notify_all();
}

bool Autosave_Thread::handle()
{
	int slot = -1;
	try {
		slot = job.slot();
		if (slot < 0) {
			return false;
		}
		if (write_autosave(slot, job.write)) {
			return true;
		}
		zin::util::errormsg("Autosave of slot %d not written; the earlier autosaves are kept.\n", slot + 1);
	}
	catch (zin::util::Error &e) {
		zin::util::errormsg("Autosave of slot %d failed: %s\n", slot + 1, e.error_message.c_str());
	}
	catch (std::exception &e) {
		zin::util::errormsg("Autosave of slot %d failed: %s\n", slot + 1, e.what());
	}
	catch (...) {
		zin::util::errormsg("Autosave of slot %d failed.\n", slot + 1);
	}
	return false;
}

void start_autosave_thread()
{
	if (game_autosave_thread == nullptr) {
		game_autosave_thread = std::make_unique<Autosave_Thread>(running_game_autosave_job());
	}
}

void end_autosave_thread()
{
	game_autosave_thread.reset();
}

void autosave(bool)
{
	if (game_autosave_thread) {
		game_autosave_thread->request();
	}
}

bool autosave_allowed(const Play_Facts &facts)
{
	return options_may_show(facts, autosave_question) && !facts.area_change_pending;
}

bool can_autosave()
{
	return autosave_allowed(read_play_facts(autosave_question));
}

Autosave_Step::Autosave_Step(trestle::Task *task) : trestle::Step(task)
{
}

bool Autosave_Step::run()
{
	if (!can_autosave()) {
		return true;
	}
	autosave(true);
	return false;
}

} // namespace bramblet
