// A function of time sampled for the filter tests.
#pragma once

#include <vector>

// n samples of f at the given rate, from time 0.
inline std::vector<double> Sampled(int n, double rate, double (*f)(double)) {
  std::vector<double> v(n);
  for (int i = 0; i < n; ++i) v[i] = f(i / rate);
  return v;
}
