// The ordinary build's stand-in for libFuzzer's driver: runs a target's entry
// once over each file named, or each file in each folder named, so that the
// seed corpus and the committed reproducers replay without clang. Memory is
// capped as libFuzzer caps it, so that a decompression bomb cannot take the
// machine's memory while the other tests run.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <sys/resource.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fs = std::filesystem;

static void replay(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::printf("%s\n", file.c_str());
  std::fflush(stdout);  // the last name printed is the input that crashed
  LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}

int main(int argc, char** argv) {
  const rlim_t memory = static_cast<rlim_t>(QF_MEMORY_MB) << 20;
  const rlimit cap{memory, memory};
  setrlimit(RLIMIT_AS, &cap);
  for (int i = 1; i < argc; ++i) {
    const fs::path path = argv[i];
    if (!fs::is_directory(path)) {
      replay(path);
      continue;
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(path))
      if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) replay(file);
  }
  return 0;
}
