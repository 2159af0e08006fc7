// The publisher's work, for its command and for the service's daily run.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace kestrin {

// A new P-256 key pair: the private key as PEM (readable by its owner only),
// the public key as the 128 hex digits of "config.ini". 0, or 1 with a
// message on standard error.
int KeyGen(const std::string& private_file, const std::string& public_file);

// OUT_DIR/update's signed package of the data folder's files for `date`
// (compressed unless `store`), its date file, and the differential packages
// from the `keep` dates kept. 0, or 1 with a message on standard error.
int Publish(const std::filesystem::path& data, const std::string& date,
            const std::string& private_file, const std::filesystem::path& program_file,
            const std::filesystem::path& out, bool store, size_t keep);

}  // namespace kestrin
