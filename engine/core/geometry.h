// Plain value records for positions, sizes, rectangles and 3-D vectors, used by every
// interface of the engine and the games. Units follow the caller.
#pragma once

namespace zin::util {

template <typename T>
struct Point {
	T x{}, y{};
	constexpr Point() = default;
	constexpr Point(T x, T y) : x(x), y(y) {}
	bool operator==(const Point &) const = default;
};

template <typename T>
struct Size {
	T w{}, h{};
	constexpr Size() = default;
	constexpr Size(T w, T h) : w(w), h(h) {}
	bool operator==(const Size &) const = default;
};

// Covers x <= px < x + w and y <= py < y + h.
template <typename T>
struct Rectangle {
	T x{}, y{}, w{}, h{};
	constexpr Rectangle() = default;
	constexpr Rectangle(T x, T y, T w, T h) : x(x), y(y), w(w), h(h) {}
	bool operator==(const Rectangle &) const = default;
	constexpr bool contains(Point<T> p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
};

template <typename T>
struct Vec3D {
	T x{}, y{}, z{};
	constexpr Vec3D() = default;
	constexpr Vec3D(T x, T y, T z) : x(x), y(y), z(z) {}
	bool operator==(const Vec3D &) const = default;
};

} // namespace zin::util
