// The ratio of a capital value to a stock's circulating capital, as every
// page and screen shows it: the capital and main-force pages' ratio, the
// short-term pick's capital-flow ratio and the screens' 主力N日占比.
//
// Cost: a few floating-point operations. Both numbers are held as 32-bit
// floats first, as the service's tables were always reckoned; the caller
// formats the ratio with two decimals ("0.00").
#pragma once

#include <optional>

namespace kestrin::analysis {

// 10000 × value ÷ capital (value in 亿 yuan, capital in 10^4 shares); none
// for a capital of 0 (as a float).
std::optional<double> CapitalRatio(double value, double capital);

}  // namespace kestrin::analysis
