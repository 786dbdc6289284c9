// Frame-list numbers, both forms of frame list, the sheet check and the frame choice of sprite
// animations.
#include "content/sprite_frames.h"

#include "core/error.h"
#include "core/text.h"
#include "core/tokenizer.h"

#include <cctype>
#include <climits>

namespace zin::gfx {

namespace {

using Node = util::JSON::Node;

// The util::Error thrown here is what read_animation catches to fall back to the CSV list. The
// label is separate from the key so that the message can say more, as in "frame hash".
Node *require(Node *node, const std::string &key, const std::string &missing)
{
	Node *found = node->find(key);
	if (found == nullptr) {
		throw util::Error("JSON::Node parsing error, frame missing " + missing);
	}
	return found;
}

} // namespace

std::vector<Sprite_Frame> parse_json_frames(Node *root)
{
	Node *frames = root->find("frames");
	if (frames == nullptr) {
		throw util::Error("Invalid sprite JSON::Node, no frames hash");
	}
	std::vector<Sprite_Frame> list;
	for (Node *child : frames->children) {
		Node *frame = require(child, "frame", "frame hash");
		Sprite_Frame entry;
		entry.rect.x = read_frame_number(require(frame, "x", "x")->value);
		entry.rect.y = read_frame_number(require(frame, "y", "y")->value);
		entry.rect.w = read_frame_number(require(frame, "w", "w")->value);
		entry.rect.h = read_frame_number(require(frame, "h", "h")->value);
		entry.duration = uint32_t(read_frame_number(require(child, "duration", "duration")->value));
		list.push_back(entry);
	}
	return list;
}

bool frame_fits(const util::Rectangle<int> &r, util::Size<int> sheet)
{
	// The limits are written as subtractions because x and w come from data and may be as large as
	// INT_MAX, where x + w would overflow. On a sheet 64 wide, a frame 16 wide fits up to x = 48.
	return r.w > 0 && r.h > 0 && r.x >= 0 && r.y >= 0 && r.x <= sheet.w - r.w && r.y <= sheet.h - r.h;
}

int read_frame_number(const std::string &text)
{
	size_t i = 0;
	while (i < text.size() && std::isspace((unsigned char)text[i])) {
		i++;
	}
	bool negative = false;
	if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
		negative = text[i] == '-';
		i++;
	}
	long long value = 0;
	for (; i < text.size() && std::isdigit((unsigned char)text[i]); i++) {
		// Growth stops once the value has passed INT_MAX, so a long run of digits cannot overflow
		// the long long. The remaining digits are still stepped over, and the clamps below settle
		// the result.
		if (value <= INT_MAX) {
			value = value * 10 + (text[i] - '0');
		}
	}
	if (negative) {
		value = -value;
	}
	if (value > INT_MAX) {
		return INT_MAX;
	}
	if (value < INT_MIN) {
		return INT_MIN;
	}
	return int(value);
}

std::vector<Sprite_Frame> parse_csv_frames(const std::string &text)
{
	std::vector<Sprite_Frame> frames;
	util::Tokenizer lines(text, '\n');
	lines.next(); // the header
	for (;;) {
		std::string line = lines.next();
		util::trim(line);
		if (line.empty()) {
			break;
		}
		util::Tokenizer fields(line, ',');
		int values[5];
		bool complete = true;
		for (int &value : values) {
			std::string field = util::remove_quotes(fields.next());
			if (field.empty()) {
				complete = false;
				break;
			}
			value = read_frame_number(field);
		}
		if (!complete) {
			break;
		}
		Sprite_Frame frame;
		frame.duration = uint32_t(values[0]);
		frame.rect = {values[1], values[2], values[3], values[4]};
		if (!frames.empty()) {
			frame.rect.w = frames[0].rect.w;
			frame.rect.h = frames[0].rect.h;
		}
		frames.push_back(frame);
	}
	return frames;
}

uint32_t sum_frame_times(const std::vector<uint32_t> &frame_times)
{
	uint32_t sum = 0;
	for (uint32_t t : frame_times) {
		sum += t;
	}
	return sum;
}

// Subtracts the durations in showing order until the remainder falls inside a frame. With times
// 100, 50, 200 and length 350, elapsed 480 becomes 130: forwards, frame 0 uses up 100 and the 30
// left select frame 1; reversed, 130 is below 200 and selects frame 2.
int choose_frame(const std::vector<uint32_t> &frame_times, uint32_t length, uint32_t elapsed, bool reverse)
{
	if (length == 0 || frame_times.empty()) {
		return 0;
	}
	uint32_t t = elapsed % length;
	const int n = int(frame_times.size());
	for (int step = 0; step < n; step++) {
		const int i = reverse ? n - 1 - step : step;
		if (t < frame_times[size_t(i)]) {
			return i;
		}
		t -= frame_times[size_t(i)];
	}
	// Reached only when the length is greater than the sum of the durations.
	return 0;
}

} // namespace zin::gfx
