// The moves of a member's move entry, read from the trace (see scripted_fighter.h).
#include "games/rpg/e2e/scripted_fighter.h"

#include <cstdlib>

namespace bramblet_test {

std::vector<Move> moves_of(const Trace_Line &entry)
{
	// An entry such as "kick:3:1-2-8" becomes key "kick", cost 3 and buttons 1, 2, 8; a missing
	// cost counts as 0.
	std::vector<Move> moves;
	for (const std::string &item : split_list(entry.field("moves"), ',')) {
		const std::vector<std::string> parts = split_list(item, ':');
		Move m;
		m.key = parts.size() > 0 ? parts[0] : "";
		m.cost = parts.size() > 1 ? std::atoi(parts[1].c_str()) : 0;
		for (const std::string &one : split_list(parts.size() > 2 ? parts[2] : "", '-')) {
			m.buttons.push_back(std::atoi(one.c_str()));
		}
		moves.push_back(m);
	}
	return moves;
}

Move known_move(const Trace_Line &entry, const std::string &key)
{
	for (const Move &m : moves_of(entry)) {
		if (m.key == key) {
			return m;
		}
	}
	return {};
}

Move pick_move(const Trace_Line &entry)
{
	const int mp = entry.number("mp", 0);
	Move best;
	for (const Move &m : moves_of(entry)) {
		// Moves without buttons are skipped, so an empty `best.buttons` below can only mean that
		// nothing has been picked yet.
		if (m.cost > mp || m.buttons.empty() || m.key == "defend" || m.key == "heal" || m.key == "fast") {
			continue;
		}
		// At equal cost three buttons beat two; a full tie keeps the earlier move.
		if (best.buttons.empty() || m.cost > best.cost || (m.cost == best.cost && m.buttons.size() > best.buttons.size())) {
			best = m;
		}
	}
	// Has no buttons when no move qualified, so entering it presses nothing.
	return best;
}

} // namespace bramblet_test
