// The publisher's work: a key pair, and the signed packages of a data
// folder with the tree a web server serves.
#include "Publish.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Differential.h"
#include "data/TextUtil.h"
#include "package/DataPackage.h"
#include "package/PackageUnpack.h"
#include "platform/FileBytes.h"

namespace kestrin {

namespace {

struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;

int Fail(const std::string& message) {
  std::fprintf(stderr, "xqmpublish: %s\n", message.c_str());
  return 1;
}

Sha256Digest Sha256(std::string_view bytes) {
  Sha256Digest digest{};
  unsigned int size = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_sha256(), nullptr);
  return digest;
}

std::string PublicKeyHex(EVP_PKEY* key) {
  unsigned char point[65];
  size_t size = 0;
  if (EVP_PKEY_get_octet_string_param(key, OSSL_PKEY_PARAM_PUB_KEY, point, sizeof point, &size) !=
          1 ||
      size != 65 || point[0] != 4) {
    return {};
  }
  return HexOf(point + 1, 64);  // X and Y, without the uncompressed-point tag
}

// r and s, 32 bytes each, big-endian: the form the client's CNG check takes.
std::string Sign(EVP_PKEY* key, std::string_view bytes) {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                  EVP_MD_CTX_free);
  size_t size = 0;
  if (!context || EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, key) != 1 ||
      EVP_DigestSign(context.get(), nullptr, &size,
                     reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) != 1) {
    return {};
  }
  std::vector<unsigned char> der(size);
  if (EVP_DigestSign(context.get(), der.data(), &size,
                     reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) != 1) {
    return {};
  }
  const unsigned char* at = der.data();
  std::unique_ptr<ECDSA_SIG, decltype(&ECDSA_SIG_free)> signature(
      d2i_ECDSA_SIG(nullptr, &at, static_cast<long>(size)), ECDSA_SIG_free);
  if (!signature) return {};
  std::string raw(64, '\0');
  const BIGNUM* r = nullptr;
  const BIGNUM* s = nullptr;
  ECDSA_SIG_get0(signature.get(), &r, &s);
  if (BN_bn2binpad(r, reinterpret_cast<unsigned char*>(raw.data()), 32) != 32 ||
      BN_bn2binpad(s, reinterpret_cast<unsigned char*>(raw.data() + 32), 32) != 32) {
    return {};
  }
  return raw;
}

}  // namespace

int KeyGen(const std::string& private_file, const std::string& public_file) {
  Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
  if (!key) return Fail("cannot make a key");
  const std::string hex = PublicKeyHex(key.get());
  if (hex.empty()) return Fail("cannot read the public key");
  const mode_t old_mask = umask(077);
  FILE* out = std::fopen(private_file.c_str(), "wb");
  umask(old_mask);
  if (!out) return Fail("cannot write " + private_file);
  const bool written = PEM_write_PrivateKey(out, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
  if (std::fclose(out) != 0 || !written) return Fail("cannot write " + private_file);
  if (!ReplaceWholeFile(public_file, hex + "\n")) return Fail("cannot write " + public_file);
  return 0;
}

int Publish(const std::filesystem::path& data, const std::string& date,
            const std::string& private_file, const std::filesystem::path& program_file,
            const std::filesystem::path& out, bool store, size_t keep) {
  if (date.empty() || date.find_first_of("\r\n") != std::string::npos ||
      date.find("=stockdatae") != std::string::npos) {
    return Fail("the date must be one line of text");
  }
  FILE* in = std::fopen(private_file.c_str(), "rb");
  if (!in) return Fail("cannot read " + private_file);
  Key key(PEM_read_PrivateKey(in, nullptr, nullptr, nullptr));
  std::fclose(in);
  if (!key) return Fail(private_file + " holds no private key");
  std::string program;
  if (!ReadWholeFile(program_file, program)) return Fail("cannot read " + program_file.string());

  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(data, error)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && IsPackageDataFileName(name)) names.push_back(name);
  }
  if (error) return Fail("cannot read " + data.string());
  if (names.empty()) return Fail(data.string() + " holds no data files");
  std::sort(names.begin(), names.end());
  std::vector<PackageContent> files;
  for (const std::string& name : names) {
    PackageContent content{name, {}};
    if (!ReadWholeFile(data / name, content.bytes)) return Fail("cannot read " + name);
    files.push_back(std::move(content));
  }
  bool signed_ok = true;
  const auto sign = [&](std::string_view bytes) {
    std::string signature = Sign(key.get(), bytes);
    if (signature.size() != 64) {
      signed_ok = false;
      signature.assign(64, '\0');
    }
    return signature;
  };
  const std::string package =
      AssemblePackage(program, files, date, Sha256, sign,
                      store ? std::function<std::string(std::string_view)>() : DeflateBytes);
  if (!signed_ok) return Fail("cannot sign the package");

  const std::filesystem::path tree = out / "update";
  std::filesystem::create_directories(tree, error);
  if (error) return Fail("cannot make " + tree.string());
  // The differential packages from the dates kept before; a date that
  // cannot name a file gets none.
  int diffs = 0;
  if (IsPathSafeDate(date) && keep > 0) {
    std::string why;
    diffs = PublishDiffs({.data = data,
                          .out = out,
                          .date = date,
                          .keep = keep,
                          .program = program,
                          .sign = sign,
                          .sha256 = Sha256},
                         files, why);
    if (diffs < 0) return Fail(why);
    if (!signed_ok) return Fail("cannot sign the differential packages");
  }
  if (!ReplaceWholeFile(tree / "xqmdata.bin", package) ||
      !ReplaceWholeFile(tree / "xqmdata.exe", package) ||
      !ReplaceWholeFile(tree / "xqmdata.txt", "stockdatas=" + date + "=stockdatae\r\n")) {
    return Fail("cannot write into " + tree.string());
  }
  std::printf("published %zu files, %zu bytes, data date %s, %d differential packages\n",
              files.size(), package.size(), date.c_str(), diffs);
  return 0;
}

}  // namespace kestrin
