// Name order for the inventory sort (see name_order.h).
#include "rpg_framework/name_order.h"

#include <string.h>

namespace trestle {

// `newlocale` returns null on failure, which leaves `locale` empty and sends `must_swap` to the
// byte comparison.
Name_Order::Name_Order(const char *locale_name) : locale(newlocale(LC_COLLATE_MASK, locale_name, locale_t(0)))
{
}

Name_Order Name_Order::for_language(const std::string &language)
{
	return language == "English" ? Name_Order() : Name_Order("");
}

bool Name_Order::must_swap(const std::string &front, const std::string &back) const
{
	if (locale) {
		return strcoll_l(front.c_str(), back.c_str(), locale.get()) >= 0;
	}
	// In bytes capitals come before small letters: "Zebra" stays ahead of "apple".
	return front > back;
}

} // namespace trestle
