// A day's trades.csv added up into each stock's eight money-flow amounts
// (the README's "Input" describes the file). Anything malformed is an
// InputError naming the file, the line and the field.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "service/Market.h"

namespace kestrin::service {

// A trade's amount classes it: small below 40,000 yuan, medium below
// 200,000, large below 1,000,000, super-large from there.
OrderSize TradeSize(double amount);

// How trades.csv is read: the fast way when every row has the plain form
// (the general way otherwise), or only the general way.
enum class TradesReading { kFastWhenPlain, kGeneral };

// Adds up trades.csv into each stock's eight amounts, reading it row by
// row (memory in the number of stocks, not of trades). The two ways give
// the same amounts, to the last bit, wherever the fast way takes a file.
std::map<std::string, Flow> AddUpTrades(const std::filesystem::path& file,
                                        TradesReading reading = TradesReading::kFastWhenPlain);
// The fast way alone: none when a row is not plain (or the file cannot be
// read); the general way then says what is wrong.
std::optional<std::map<std::string, Flow>> AddUpPlainTrades(const std::filesystem::path& file);

}  // namespace kestrin::service
