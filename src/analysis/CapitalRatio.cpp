#include "analysis/CapitalRatio.h"

namespace kestrin::analysis {

std::optional<double> CapitalRatio(double value, double capital) {
  const float a = static_cast<float>(capital);
  if (a == 0.0f) return std::nullopt;
  const float b = static_cast<float>(value);
  return 10000.0 * static_cast<double>(b) / static_cast<double>(a);
}

}  // namespace kestrin::analysis
