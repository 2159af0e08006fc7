// The sample data's random numbers: the same on every platform and compiler.
#pragma once

#include <cstdint>

namespace kestrin {

// splitmix64: the same numbers on every platform and compiler.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
  double Uniform(double lo, double hi) {
    return lo + (hi - lo) * static_cast<double>(Next() >> 11) / 9007199254740992.0;
  }
  // Roughly normal, from the sum of four uniforms.
  double Normal(double mean, double spread) {
    double sum = 0;
    for (int k = 0; k < 4; ++k) sum += Uniform(-1, 1);
    return mean + spread * sum * 0.866;
  }

 private:
  uint64_t state_;
};

}  // namespace kestrin
