// Runs a fuzz target over files and folders of inputs, for builds without
// libFuzzer: `target DIR_OR_FILE...`.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// Hands the whole file to the target in one call. A failed check aborts the process, so false only
// means that the file could not be opened.
bool Replay(const std::filesystem::path& file) {
  // Binary mode keeps line ends as stored on platforms that translate them.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", file.c_str());
    return false;
  }
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t count = 0;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path p = argv[i];
    if (std::filesystem::is_directory(p)) {
      for (const auto& e : std::filesystem::recursive_directory_iterator(p)) {
        if (!e.is_regular_file()) continue;
        if (!Replay(e.path())) return 1;
        ++count;
      }
    } else {
      if (!Replay(p)) return 1;
      ++count;
    }
  }
  std::printf("replayed %zu inputs\n", count);
  // Replaying nothing counts as failure, so a run with no arguments or an empty folder does not
  // pass.
  return count > 0 ? 0 : 1;
}
