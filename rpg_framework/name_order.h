// The order inventory names sort in: byte by byte for English, otherwise the collation of the
// user's locale (POSIX `strcoll_l`), falling back to bytes when that locale can't be made.
#pragma once

#include <locale.h>

#include <memory>
#include <string>
#include <type_traits>

namespace trestle {

class Name_Order {
public:
	// Byte order.
	Name_Order() = default;
	// The collation of the named locale ("" is the user's own, from LC_ALL, LC_COLLATE or LANG);
	// byte order when it can't be made.
	explicit Name_Order(const char *locale_name);

	// "English" sorts byte by byte, every other language by the user's locale.
	static Name_Order for_language(const std::string &language);

	bool collates() const { return locale != nullptr; }

	// Whether neighbouring names, `front` before `back`, change places. Bytes swap only a greater
	// front name; a collation also swaps equal names, so those change places on every pass.
	bool must_swap(const std::string &front, const std::string &back) const;

private:
	struct Locale_Free {
		void operator()(std::remove_pointer_t<locale_t> *l) const { freelocale(l); }
	};
	std::unique_ptr<std::remove_pointer_t<locale_t>, Locale_Free> locale;
};

} // namespace trestle
