// bfolio-admin: see admin/admin_commands.h. Standard output goes straight
// to descriptor 1 so that a failed write (a full disk, a closed pipe) is
// seen and ends the tool with status 1 and a message, not a silent 0.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <streambuf>

#include "admin/admin_commands.h"

namespace {

// A buffered stream over a descriptor that remembers its first failure.
class DescriptorOutput : public std::streambuf {
 public:
  explicit DescriptorOutput(int fd) : fd_(fd) { setp(buffer_, buffer_ + sizeof buffer_); }
  int failure() const { return failure_; }

 protected:
  int_type overflow(int_type c) override {
    if (sync() != 0) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override {
    for (char* at = pbase(); at < pptr() && failure_ == 0;) {
      const ssize_t n = ::write(fd_, at, pptr() - at);
      if (n > 0) at += n;
      if (n < 0 && errno != EINTR) failure_ = errno;
    }
    setp(buffer_, buffer_ + sizeof buffer_);
    return failure_ == 0 ? 0 : -1;
  }

 private:
  int fd_;
  int failure_ = 0;
  char buffer_[64 * 1024];
};

}  // namespace

int main(int argc, char** argv) {
  ::signal(SIGPIPE, SIG_IGN);  // a closed pipe is a failed write, told below
  DescriptorOutput buffer(STDOUT_FILENO);
  std::ostream out(&buffer);
  const int status =
      admin::RunAdmin(std::vector<std::string>(argv + 1, argv + argc), out, std::cerr);
  out.flush();
  if (buffer.failure() == 0) return status;
  std::cerr << "bfolio-admin: Cannot write to standard output: " << std::strerror(buffer.failure())
            << "\n";
  return admin::kExitFailed;
}
