#pragma once
// Fixed-capacity tables indexed from 1, as every table of the engine is. The capacity is part
// of the type; nothing is ever allocated. An index outside 1..capacity is a programming error
// (input is checked before it can produce one) and stops the program with a report instead of
// touching memory outside the table.

#include <array>
#include <complex>

namespace vexa {

[[noreturn]] void tableIndexFault(int index, int capacity);

template <class T, int N>
class Table {
 public:
  static constexpr int capacity = N;

  T& operator()(int i) {
    if (i < 1 || i > N) tableIndexFault(i, N);
    return data_[static_cast<std::size_t>(i - 1)];
  }
  const T& operator()(int i) const {
    if (i < 1 || i > N) tableIndexFault(i, N);
    return data_[static_cast<std::size_t>(i - 1)];
  }
  void fill(const T& value) { data_.fill(value); }

 private:
  std::array<T, N> data_{};
};

// Two-dimensional table, (row, column), both from 1.
template <class T, int Rows, int Cols>
class Table2 {
 public:
  static constexpr int rows = Rows;
  static constexpr int columns = Cols;

  T& operator()(int r, int c) {
    if (r < 1 || r > Rows) tableIndexFault(r, Rows);
    if (c < 1 || c > Cols) tableIndexFault(c, Cols);
    return data_[static_cast<std::size_t>((r - 1) * Cols + (c - 1))];
  }
  const T& operator()(int r, int c) const {
    if (r < 1 || r > Rows) tableIndexFault(r, Rows);
    if (c < 1 || c > Cols) tableIndexFault(c, Cols);
    return data_[static_cast<std::size_t>((r - 1) * Cols + (c - 1))];
  }
  void fill(const T& value) { data_.fill(value); }

 private:
  std::array<T, static_cast<std::size_t>(Rows) * Cols> data_{};
};

// The three clearing routines: rows 1..N set to zero, nothing when N <= 0. N is held to the
// capacity of the table.
template <int C>
void razo(int N, Table<float, C>& t) {
  for (int i = 1; i <= N && i <= C; ++i) t(i) = 0.0f;
}
template <int C>
void razoc(int N, Table<std::complex<float>, C>& t) {
  for (int i = 1; i <= N && i <= C; ++i) t(i) = std::complex<float>(0.0f, 0.0f);
}
template <int C>
void razoi(int N, Table<int, C>& t) {
  for (int i = 1; i <= N && i <= C; ++i) t(i) = 0;
}

}  // namespace vexa
