// Outside Windows the data update has no services: every request fails as a
// network failure would.
#include "platform/UpdateServices.h"

namespace kestrin {

namespace {

// Holds no state and ignores its arguments: each request returns at once with the interface's
// failure value, and neither `pump` nor `complete` is run.
class UnavailableServices : public UpdateServices {
 public:
  bool CanUpdate() const override { return false; }
  std::string TcpExchange(const std::string&, uint16_t, std::string_view, int,
                          const std::function<bool(std::string_view)>&,
                          const std::function<bool()>&) override {
    return {};
  }
  std::unique_ptr<HttpTransfer> OpenTransfer(const std::string&, uint16_t,
                                             const std::function<bool()>&) override {
    return nullptr;
  }
  // False for a valid signature too: nothing can be checked here, so nothing passes.
  bool VerifySignature(std::string_view, std::string_view, std::string_view) override {
    return false;
  }
  ProgramRun RunHidden(const std::filesystem::path&, const std::function<bool()>&,
                       std::chrono::milliseconds) override {
    // A default ProgramRun has the end kNotStarted, so its code 0 is not the exit code of a
    // program that ran.
    return {};
  }
};

}  // namespace

std::unique_ptr<UpdateServices> MakeSystemUpdateServices() {
  return std::make_unique<UnavailableServices>();
}

}  // namespace kestrin
