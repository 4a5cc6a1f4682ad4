#pragma once
// Paths handed to the program (launch arguments, a second launch, the file
// manager) that the page has not collected yet. The page takes them with
// qz_pending whenever it hears qz-open, or once at start-up.
#include <mutex>
#include <string>
#include <vector>

namespace qf::host {

class Pending {
 public:
  void add(const std::vector<std::string>& paths);
  // Everything queued so far, in arrival order; the queue is left empty.
  std::vector<std::string> take();

 private:
  std::mutex mutex_;
  std::vector<std::string> paths_;
};

}  // namespace qf::host
