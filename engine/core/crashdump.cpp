// The fatal-signal handler. Everything it runs is async-signal-safe: it writes with write(2)
// from buffers prepared before the crash and formats numbers itself.
#include "core/crashdump.h"

#include "core/log.h"
#include "core/plinth_state.h"

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace zin::util {

namespace {

const int fatal_signals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int signal_count = sizeof fatal_signals / sizeof fatal_signals[0];
constexpr size_t alt_stack_size = 256 * 1024;
constexpr int max_frames = 128;

// Module state: the dump path (NUL-terminated, empty for none), the handlers and alternate
// stack in force before ours, and our alternate stack.
char dump_path[4096];
bool installed = false;
struct sigaction previous_actions[signal_count];
stack_t previous_stack;
void *alt_stack = nullptr;

void write_text(int fd, const char *text)
{
	size_t left = std::strlen(text);
	while (left > 0) {
		ssize_t n = write(fd, text, left);
		if (n <= 0) {
			return;
		}
		text += n;
		left -= size_t(n);
	}
}

// Digits of `value` in `base` (10 or 16), into `buf` of at least 24 bytes.
const char *format_number(uintptr_t value, unsigned base, char *buf)
{
	char *p = buf + 23;
	*p = 0;
	do {
		*--p = "0123456789abcdef"[value % base];
		value /= base;
	} while (value != 0);
	if (base == 16) {
		*--p = 'x';
		*--p = '0';
	}
	return p;
}

const char *signal_name(int sig)
{
	switch (sig) {
		case SIGSEGV: return "SIGSEGV";
		case SIGBUS: return "SIGBUS";
		case SIGILL: return "SIGILL";
		case SIGFPE: return "SIGFPE";
		case SIGABRT: return "SIGABRT";
	}
	return "signal";
}

// One error line, sent where `errormsg` sends it: the log file always, standard output when the
// error level asks for errors.
void error_line(const char *a, const char *b = "", const char *c = "")
{
	char tag[300] = "";
	if (plinth::log_tags) {
		const char *name = plinth::game_name.empty() ? "Corvane Plinth" : plinth::game_name.c_str();
		size_t n = std::min(std::strlen(name), sizeof tag - 20);
		std::memcpy(tag, name, n);
		std::memcpy(tag + n, " (ERROR): ", 11);
	}
	int fds[2] = {-1, -1};
	if (FILE *log = internal::log_file()) {
		fds[0] = fileno(log);
	}
	if (plinth::error_level > 0) {
		fds[1] = STDOUT_FILENO;
	}
	const char *parts[] = {tag, a, b, c};
	for (int fd : fds) {
		if (fd >= 0) {
			for (const char *part : parts) {
				write_text(fd, part);
			}
		}
	}
}

void write_report(int fd, int sig, siginfo_t *info)
{
	char number[24];
	write_text(fd, "Crash report\nsignal: ");
	write_text(fd, format_number(uintptr_t(sig), 10, number));
	write_text(fd, " (");
	write_text(fd, signal_name(sig));
	write_text(fd, ")\naddress: ");
	write_text(fd, format_number(info ? uintptr_t(info->si_addr) : 0, 16, number));
	write_text(fd, "\nbacktrace:\n");
	void *frames[max_frames];
	int count = backtrace(frames, max_frames);
	backtrace_symbols_fd(frames, count, fd);
}

void handle_crash(int sig, siginfo_t *info, void *)
{
	int saved_errno = errno;
	error_line("Generating crash dump...\n");
	if (dump_path[0]) {
		int fd = open(dump_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
		if (fd >= 0) {
			write_report(fd, sig, info);
			close(fd);
			error_line("Crash dump written to ", dump_path, ".\n");
		}
	}
	if (FILE *log = internal::log_file()) {
		fsync(fileno(log));
	}
	errno = saved_errno;
	// The handler was reset to the default on entry: the signal, blocked until we return, then
	// ends the process as it would have without us. A fault re-executed after the return faults
	// again into the default action as well.
	raise(sig);
}

} // namespace

void start_crashdumps()
{
	if (installed) {
		return;
	}
	// The first backtrace loads the unwinder, which allocates: do it now, not in the handler.
	void *frame;
	backtrace(&frame, 1);

	alt_stack = std::malloc(alt_stack_size);
	stack_t stack{};
	stack.ss_sp = alt_stack;
	stack.ss_size = alt_stack_size;
	sigaltstack(&stack, &previous_stack);

	struct sigaction action{};
	action.sa_sigaction = handle_crash;
	action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
	sigemptyset(&action.sa_mask);
	for (int i = 0; i < signal_count; i++) {
		sigaction(fatal_signals[i], &action, &previous_actions[i]);
	}
	installed = true;
}

void end_crashdumps()
{
	if (!installed) {
		return;
	}
	for (int i = 0; i < signal_count; i++) {
		sigaction(fatal_signals[i], &previous_actions[i], nullptr);
	}
	if (previous_stack.ss_flags & SS_DISABLE) {
		stack_t off{};
		off.ss_flags = SS_DISABLE;
		sigaltstack(&off, nullptr);
	}
	else {
		sigaltstack(&previous_stack, nullptr);
	}
	std::free(alt_stack);
	alt_stack = nullptr;
	installed = false;
}

namespace internal {

void set_crashdump_folder(const std::string &folder)
{
	std::string path = folder + "/crashdump.dmp";
	if (path.size() >= sizeof dump_path) {
		dump_path[0] = 0; // a cut path would point somewhere else
		return;
	}
	std::memcpy(dump_path, path.c_str(), path.size() + 1);
}

std::string crashdump_path()
{
	return dump_path;
}

} // namespace internal

} // namespace zin::util
