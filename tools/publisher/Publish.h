// The publisher's work, for its command and for the service's daily run.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace kestrin {

// A new P-256 key pair: the private key as PEM in a new file (never over one
// that is there, never through a link) that only its owner may read, the
// public key as the 128 hex digits of "config.ini". 0, or 1 with a message
// on standard error.
int KeyGen(const std::string& private_file, const std::string& public_file);

// What keeps the private key from signing: a file that cannot be read,
// holds no key, or can be read by others than its owner. Empty when none.
std::string PrivateKeyProblem(const std::string& private_file);

// OUT_DIR/update's signed package of the data folder's files for `date`
// (compressed unless `store`), its date file, and the differential packages
// from the `keep` dates kept, all made beside the tree served and put in its
// place by one rename. The private key must be its owner's only. 0, or 1
// with a message on standard error.
int Publish(const std::filesystem::path& data, const std::string& date,
            const std::string& private_file, const std::filesystem::path& program_file,
            const std::filesystem::path& out, bool store, size_t keep);

}  // namespace kestrin
