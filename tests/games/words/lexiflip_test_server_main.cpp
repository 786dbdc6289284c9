// The test server as a program of its own, for running the game against it by hand or from a
// script. It prints "port N" once it listens on 127.0.0.1, serves until its lifetime ends or it
// is interrupted, and then writes what every connection sent, one connection per line with
// the line feeds shown as "\n".
//
//   lexiflip_test_server [--words CAT,DOG,...] [--letters CATOEZE] [--lifetime-ms N]
//                        [--close-on-accept K] [--fault STEP:reply:BYTES | STEP:close
//                        | STEP:cut:N | STEP:silence | STEP:trickle:MS]... [--transcript FILE]
#include "lexiflip_test_server.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <thread>

using namespace lexiflip_test;

namespace {

volatile std::sig_atomic_t interrupted = 0;

std::vector<std::string> split(const std::string &text, char separator, size_t most)
{
	std::vector<std::string> parts;
	size_t from = 0;
	while (parts.size() + 1 < most) {
		size_t at = text.find(separator, from);
		if (at == std::string::npos) {
			break;
		}
		parts.push_back(text.substr(from, at - from));
		from = at + 1;
	}
	parts.push_back(text.substr(from));
	return parts;
}

bool parse_fault(const std::string &text, Server_Config &config)
{
	auto parts = split(text, ':', 3);
	if (parts.size() < 2 || parts[0].empty()) {
		return false;
	}
	Fault fault;
	if (parts[1] == "reply" && parts.size() == 3) {
		fault.bytes = parts[2];
	} else if (parts[1] == "close") {
		fault.kind = Fault::close_now;
	} else if (parts[1] == "cut" && parts.size() == 3) {
		fault.kind = Fault::close_after;
		fault.cut = size_t(std::atoi(parts[2].c_str()));
	} else if (parts[1] == "silence") {
		fault.kind = Fault::silence;
	} else if (parts[1] == "trickle" && parts.size() == 3) {
		fault.kind = Fault::trickle;
		fault.interval_ms = std::atoi(parts[2].c_str());
	} else {
		return false;
	}
	config.faults[std::atoi(parts[0].c_str())] = fault;
	return true;
}

} // namespace

int main(int argc, char **argv)
{
	Server_Config config;
	std::string transcript_path;
	for (int i = 1; i < argc; i++) {
		std::string option = argv[i];
		if (i + 1 >= argc) {
			std::cerr << "missing value after " << option << "\n";
			return 2;
		}
		std::string value = argv[++i];
		if (option == "--words") {
			config.words = split(value, ',', std::string::npos);
		} else if (option == "--letters") {
			config.letters = value;
		} else if (option == "--lifetime-ms") {
			config.lifetime_ms = std::atoi(value.c_str());
		} else if (option == "--close-on-accept") {
			config.close_on_accept.insert(std::atoi(value.c_str()));
		} else if (option == "--transcript") {
			transcript_path = value;
		} else if (option != "--fault" || !parse_fault(value, config)) {
			std::cerr << "unknown option " << option << " " << value << "\n";
			return 2;
		}
	}
	std::signal(SIGINT, [](int) { interrupted = 1; });
	std::signal(SIGTERM, [](int) { interrupted = 1; });

	const int lifetime_ms = config.lifetime_ms;
	Test_Server server(config);
	std::cout << "port " << server.port() << std::endl;
	auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(lifetime_ms);
	while (!interrupted && std::chrono::steady_clock::now() < end) {
		std::this_thread::sleep_for(std::chrono::milliseconds(50));
	}
	server.stop();

	std::ofstream file;
	if (!transcript_path.empty()) {
		file.open(transcript_path);
	}
	std::ostream &out = transcript_path.empty() ? std::cout : file;
	for (const auto &connection : server.transcript()) {
		for (char c : connection) {
			out << (c == '\n' ? std::string("\\n") : std::string(1, c));
		}
		out << "\n";
	}
	return out ? 0 : 1;
}
