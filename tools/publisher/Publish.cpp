// The publisher's work: a key pair, and the signed packages of a data
// folder with the tree a web server serves.
#include "Publish.h"

#include <fcntl.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Differential.h"
#include "OutputFiles.h"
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

// The private key of a file only its owner may read; none, with the
// problem said, otherwise.
Key ReadPrivateKey(const std::string& file, std::string& problem) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    problem = "cannot read " + file + ": " + std::strerror(errno);
    return nullptr;
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    problem = file + " is not a file";
    return nullptr;
  }
  if (status.st_mode & (S_IRGRP | S_IROTH)) {
    ::close(fd);
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(status.st_mode & 07777));
    problem = file + " can be read by others (mode " + mode +
              "): the key that signs every package must be its owner's only; make it so with: "
              "chmod 600 " +
              file;
    return nullptr;
  }
  FILE* in = ::fdopen(fd, "rb");
  if (!in) {
    ::close(fd);
    problem = "cannot read " + file;
    return nullptr;
  }
  Key key(PEM_read_PrivateKey(in, nullptr, nullptr, nullptr));
  std::fclose(in);
  if (!key) problem = file + " holds no private key";
  return key;
}

// Whether a folder holds only what the published tree holds (what an ended
// run left may be cleared).
bool IsPublishedTree(const std::filesystem::path& folder) {
  std::error_code error;
  if (!std::filesystem::is_directory(std::filesystem::symlink_status(folder, error))) return false;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name != "xqmdata.bin" && name != "xqmdata.exe" && name != "xqmdata.txt" && name != "diff") {
      return false;
    }
  }
  return !error;
}

}  // namespace

int KeyGen(const std::string& private_file, const std::string& public_file) {
  Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
  if (!key) return Fail("cannot make a key");
  const std::string hex = PublicKeyHex(key.get());
  if (hex.empty()) return Fail("cannot read the public key");
  // A new file only, the owner's only, never through a link: a key already
  // there may sign what every client takes.
  const int fd =
      ::open(private_file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errno == EEXIST) {
      return Fail(private_file +
                  " is there already: keygen never writes over a file; give a path that is "
                  "not there yet");
    }
    return Fail("cannot make " + private_file + ": " + std::strerror(errno));
  }
  FILE* out = ::fdopen(fd, "wb");
  const bool written =
      out && PEM_write_PrivateKey(out, key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1 &&
      std::fflush(out) == 0 && ::fsync(fd) == 0;
  const bool closed = out ? std::fclose(out) == 0 : ::close(fd) == 0;
  if (!written || !closed || !ReplaceWholeFile(public_file, hex + "\n")) {
    ::unlink(private_file.c_str());
    return Fail("cannot write the key pair to " + private_file + " and " + public_file);
  }
  return 0;
}

std::string PrivateKeyProblem(const std::string& private_file) {
  std::string problem;
  ReadPrivateKey(private_file, problem);
  return problem;
}

namespace {

// The data folder's files a package carries, in the order of their names;
// the text of what is wrong, or empty.
std::string ReadDataFiles(const std::filesystem::path& data, std::vector<PackageContent>& files) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(data, error)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && IsPackageDataFileName(name)) names.push_back(name);
  }
  if (error) return "cannot read " + data.string();
  if (names.empty()) return data.string() + " holds no data files";
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    PackageContent content{name, {}};
    if (!ReadWholeFile(data / name, content.bytes)) return "cannot read " + name;
    files.push_back(std::move(content));
  }
  return "";
}

// The folder a client reads, out/update, or where its link leads (the
// served folder is then replaced there, the link kept); `why` set when it
// cannot be.
std::filesystem::path ServedTree(const std::filesystem::path& out, std::string& why) {
  std::error_code error;
  std::filesystem::create_directories(out, error);
  if (error) {
    why = "cannot make " + out.string();
    return {};
  }
  const std::filesystem::path tree = out / "update";
  if (!std::filesystem::is_symlink(tree, error)) return tree;
  const std::filesystem::path target = std::filesystem::canonical(tree, error);
  if (error) why = "cannot follow " + tree.string();
  return target;
}

// The whole package under both its names and the date file, in the stage,
// flushed with the differential packages.
void WriteServedFiles(const std::filesystem::path& stage, const std::string& package,
                      const std::string& date) {
  WriteNewFile(stage / "xqmdata.bin", package);
  WriteNewFile(stage / "xqmdata.exe", package);
  WriteNewFile(stage / "xqmdata.txt", "stockdatas=" + date + "=stockdatae\r\n");
  SyncFolder(stage / "diff");
  SyncFolder(stage);
}

}  // namespace

int Publish(const std::filesystem::path& data, const std::string& date,
            const std::string& private_file, const std::filesystem::path& program_file,
            const std::filesystem::path& out, bool store, size_t keep) {
  if (date.empty() || date.find_first_of("\r\n") != std::string::npos ||
      date.find("=stockdatae") != std::string::npos) {
    return Fail("the date must be one line of text");
  }
  std::string problem;
  const Key key = ReadPrivateKey(private_file, problem);
  if (!key) return Fail(problem);
  std::string program;
  if (!ReadWholeFile(program_file, program)) return Fail("cannot read " + program_file.string());

  std::vector<PackageContent> files;
  if (const std::string why = ReadDataFiles(data, files); !why.empty()) return Fail(why);
  std::error_code error;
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

  // The tree a client reads is made whole beside the one served, then put
  // in its place by one rename: a client never sees a date that is not its
  // packages' date, however the run ends.
  std::string why;
  const std::filesystem::path tree = ServedTree(out, why);
  if (!why.empty()) return Fail(why);
  const std::filesystem::path stage = WorkName(tree, "new");
  int diffs = 0;
  bool placed = false;  // `stage` holds what was served before since
  try {
    MendCutPlacing(tree, IsPublishedTree);
    if (IsPublishedTree(stage)) std::filesystem::remove_all(stage, error);
    MakeNewFolder(stage);
    MakeNewFolder(stage / "diff");
    // The differential packages from the dates kept before; a date that
    // cannot name a file gets none.
    if (IsPathSafeDate(date) && keep > 0) {
      diffs = PublishDiffs({.data = data,
                            .out = out,
                            .diffs = stage / "diff",
                            .date = date,
                            .keep = keep,
                            .program = program,
                            .sign = sign,
                            .sha256 = Sha256},
                           files, why);
      if (diffs < 0) throw OutputError(why);
      if (!signed_ok) throw OutputError("cannot sign the differential packages");
    }
    WriteServedFiles(stage, package, date);
    placed = PutFolderInPlace(stage, tree, WorkName(tree, "old"));
    SyncFolder(tree.parent_path());
    // The tree served before goes (a folder of another kind that was put
    // there meanwhile is left beside it).
    if (placed && IsPublishedTree(stage)) std::filesystem::remove_all(stage, error);
  } catch (const std::exception& e) {
    if (!placed || IsPublishedTree(stage)) std::filesystem::remove_all(stage, error);
    return Fail(e.what());
  }
  std::printf("published %zu files, %zu bytes, data date %s, %d differential packages\n",
              files.size(), package.size(), date.c_str(), diffs);
  return 0;
}

}  // namespace kestrin
