// Build-time tool: packs the built page (QF_WEB_DIR) into the program.
//   gen_assets WEB_DIR OUT_DIR DEPFILE
// writes OUT_DIR/assets.bin (every file Brotli-compressed, back to back),
// OUT_DIR/assets_blob.S (which includes that blob into .rodata) and
// OUT_DIR/assets_table.cpp (the sorted path table). Compressed files are kept
// in OUT_DIR/br/ by content hash, so a rebuild only compresses what changed.
// DEPFILE names WEB_DIR/.stamp, which the page's build touches last.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <brotli/encode.h>

namespace fs = std::filesystem;

namespace {

// One file on its way into the blob: path and data are set while the folder is read, brotli by a
// worker thread, and offset once all workers are done.
struct Entry {
  std::string path;  // "/index.html"
  std::string data;
  std::string brotli;
  uint64_t offset = 0;
};

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Leaves an unchanged file alone, so its time stays old and build steps that depend on it need not
// run again. Returns false when the write fails; a failed rename throws instead.
bool writeIfChanged(const fs::path& p, const std::string& text) {
  if (fs::exists(p) && readFile(p) == text) return true;
  fs::path tmp = p;
  // Appends to the name itself: "assets.bin" becomes "assets.bin.tmp" in the same folder, so the
  // rename can replace the old file in one step and no reader sees it half written.
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) return false;
  }
  fs::rename(tmp, p);
  return true;
}

// A fast hash for telling contents apart, not a cryptographic one. The product wraps at 64 bits,
// which unsigned arithmetic allows. Cached files are named by it, so changing it makes the whole
// cache miss.
uint64_t fnv1a(const std::string& s) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::string hex(uint64_t v) {
  // Sixteen digits and the closing zero byte. Padding keeps the length fixed: 255 gives
  // "00000000000000ff".
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

std::string compress(const std::string& data) {
  // The bound is 0 when it would not fit in size_t, hence the other estimate.
  size_t size = BrotliEncoderMaxCompressedSize(data.size());
  if (size == 0) size = data.size() + 1024;
  std::string out(size, '\0');
  // `size` goes in as the room available and comes out as the bytes written, which is what the
  // resize below trims to.
  if (!BrotliEncoderCompress(11, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, data.size(),
                             reinterpret_cast<const uint8_t*>(data.data()), &size,
                             reinterpret_cast<uint8_t*>(out.data()))) {
    throw std::runtime_error("brotli failed");
  }
  out.resize(size);
  return out;
}

// Only the last extension counts, in any letter case: "/app.js.map" is looked up as ".map" and
// "/A.PNG" as ".png". Files without a known extension are served as plain bytes.
std::string contentType(const std::string& path) {
  std::string ext = fs::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  static const std::pair<const char*, const char*> kTypes[] = {
      {".html", "text/html; charset=utf-8"},
      {".htm", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".wasm", "application/wasm"},
      {".woff2", "font/woff2"},
      {".woff", "font/woff"},
      {".ttf", "font/ttf"},
      {".otf", "font/otf"},
      {".json", "application/json"},
      {".map", "application/json"},
      {".txt", "text/plain; charset=utf-8"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},
      {".webp", "image/webp"},
      {".ico", "image/x-icon"},
  };
  for (auto& [e, type] : kTypes)
    if (ext == e) return type;
  return "application/octet-stream";
}

// A C++ string literal that holds any bytes: octal escapes never run on.
std::string literal(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    // Quotes, backslashes and everything else not listed here are escaped, so no path can end the
    // literal early.
    if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == ' ' || c == ';' || c == '=' ||
        c == '+') {
      out.push_back(static_cast<char>(c));
    } else {
      char buf[8];
      // An octal escape takes at most three digits, so with all three written a digit that follows
      // stays text: a comma and then 1 become \0541.
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    }
  }
  return out + "\"";
}

// True if any part of the path starts with a dot, not just the last one: "a/.cache/b.js" is hidden
// as well. This also keeps the .stamp file out of the program.
bool hidden(const fs::path& rel) {
  for (const auto& part : rel)
    if (!part.empty() && part.string()[0] == '.') return true;
  return false;
}

const char kNotBuilt[] =
    "<!doctype html>\n<html><head><meta charset=\"utf-8\"><title>Quirefold</title></head>\n"
    "<body style=\"background:#FBF3E4;font:16px sans-serif;padding:2em\">\n"
    "<p>The page was not built. Run <code>make</code> to build it, then build the program again.</p>\n"
    "</body></html>\n";

}  // namespace

// Works in strict order: gather and sort the files, compress them in parallel, join them into the
// blob, then write the blob, the assembly, the table and the depfile. Wrong usage ends with 2, a
// failure with 1.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: gen_assets WEB_DIR OUT_DIR DEPFILE\n");
    return 2;
  }
  const fs::path webDir = argv[1];
  // Made absolute because the path is written into the assembly, where the assembler may run from
  // another folder.
  const fs::path outDir = fs::absolute(argv[2]);
  try {
    fs::create_directories(outDir / "br");

    std::vector<Entry> entries;
    std::error_code ec;
    // With an error code given, a missing folder is simply false, and the build goes on with the
    // placeholder page.
    if (fs::is_directory(webDir, ec)) {
      for (auto it = fs::recursive_directory_iterator(webDir, fs::directory_options::follow_directory_symlink);
           it != fs::recursive_directory_iterator(); ++it) {
        fs::path rel = fs::relative(it->path(), webDir);
        if (hidden(rel)) {
          // Skipping the entry alone would still walk into the folder, so the descent is called
          // off too.
          if (it->is_directory()) it.disable_recursion_pending();
          continue;
        }
        if (!it->is_regular_file()) continue;
        entries.push_back({"/" + rel.generic_string(), readFile(it->path()), {}, 0});
      }
    }
    bool haveIndex = std::any_of(entries.begin(), entries.end(), [](auto& e) { return e.path == "/index.html"; });
    // The lookup's fallback dereferences the index entry unchecked, so the table must never lack
    // one.
    if (!haveIndex) entries.push_back({"/index.html", kNotBuilt, {}, 0});
    // Sorted only after the index page may have been added, since findAsset's binary search relies
    // on this order.
    std::sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.path < b.path; });

    // Quality 11 is slow on the WebAssembly file, so the files are spread
    // over the cores and each content is compressed only once.
    std::atomic<size_t> next{0};
    // An exception that left a thread would end the process, so workers only raise this flag and
    // the main thread throws after joining them.
    std::atomic<bool> failed{false};
    auto work = [&] {
      // The atomic increment hands each index to one worker. They need no lock on `entries`, as
      // its size is fixed by now and each writes only to its own entry.
      for (size_t i; (i = next++) < entries.size();) {
        Entry& e = entries[i];
        // The size is part of the name as well, so two contents with the same hash but different
        // lengths do not share a cached file.
        fs::path cached = outDir / "br" / (hex(fnv1a(e.data)) + "-" + std::to_string(e.data.size()) + ".br");
        try {
          if (fs::exists(cached)) {
            e.brotli = readFile(cached);
          } else {
            e.brotli = compress(e.data);
            // A false return is ignored: the compressed bytes are already in memory, and the cache
            // only saves time on a later run.
            writeIfChanged(cached, e.brotli);
          }
        } catch (...) {
          failed = true;
        }
      }
    };
    // hardware_concurrency may answer 0 when the count is unknown, which gives one thread; 16
    // cores give 8.
    unsigned n = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < n; ++i) threads.emplace_back(work);
    // After the joins, `failed` and all compressed data can be read without further
    // synchronisation.
    for (auto& t : threads) t.join();
    if (failed) throw std::runtime_error("compression failed");

    std::string blob;
    for (Entry& e : entries) {
      // Taken before appending: files of 100 and 40 bytes get offsets 0 and 100, and the blob is
      // 140 bytes long.
      e.offset = blob.size();
      blob += e.brotli;
    }
    // The table declares an array of the blob's size, and C++ has no arrays of length zero.
    if (blob.empty()) blob.push_back('\0');

    if (!writeIfChanged(outDir / "assets.bin", blob)) throw std::runtime_error("cannot write assets.bin");

    // The blob's hash is in the assembly text so that the object is rebuilt
    // whenever the blob changes.
    std::ostringstream s;
    s << "/* generated by gen_assets; blob " << hex(fnv1a(blob)) << " */\n"
      << "  .section .rodata\n"
      << "  .global qf_assets_blob\n"
      << "  .type qf_assets_blob, @object\n"
      << "  .balign 16\n"
      << "qf_assets_blob:\n"
      << "  .incbin \"" << (outDir / "assets.bin").string() << "\"\n"
      << "  .size qf_assets_blob, " << blob.size() << "\n"
      << "  .section .note.GNU-stack,\"\",@progbits\n";
    if (!writeIfChanged(outDir / "assets_blob.S", s.str())) throw std::runtime_error("cannot write assets_blob.S");

    std::ostringstream t;
    t << "// generated by gen_assets from the built page\n"
      << "#include <algorithm>\n\n#include \"host/assets/asset_table.h\"\n\n"
      << "extern \"C\" const char qf_assets_blob[" << blob.size() << "];\n\n"
      << "namespace qf::host {\nnamespace {\n\n"
      << "constexpr Asset kAssets[] = {\n";
    for (const Entry& e : entries) {
      // Each row points into the blob by offset and length, so the stored bytes are neither copied
      // nor zero-terminated.
      t << "    {" << literal(e.path) << ", {qf_assets_blob + " << e.offset << ", " << e.brotli.size() << "}, "
        << literal(contentType(e.path)) << "},\n";
    }
    // The generated table checks its own order at compile time, with the same comparison that the
    // lookup uses.
    t << "};\n\n"
      << "static_assert(std::is_sorted(std::begin(kAssets), std::end(kAssets),\n"
      << "                             [](const Asset& a, const Asset& b) { return a.path < b.path; }));\n\n"
      << "}  // namespace\n\n"
      << "std::span<const Asset> assetTable() { return kAssets; }\n\n"
      << "}  // namespace qf::host\n";
    if (!writeIfChanged(outDir / "assets_table.cpp", t.str()))
      throw std::runtime_error("cannot write assets_table.cpp");

    // A make rule: the table depends on the stamp, so touching the stamp makes the build run this
    // tool again.
    std::string dep = (outDir / "assets_table.cpp").string() + ": " +
                      fs::absolute(webDir / ".stamp").lexically_normal().string() + "\n";
    if (!writeIfChanged(fs::absolute(argv[3]), dep)) throw std::runtime_error("cannot write the depfile");

    // The raw total is for the summary line only; nothing generated depends on it.
    size_t raw = 0;
    for (auto& e : entries) raw += e.data.size();
    std::printf("gen_assets: %zu files, %zu bytes, %zu compressed\n", entries.size(), raw, blob.size());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gen_assets: %s\n", e.what());
    return 1;
  }
  return 0;
}
