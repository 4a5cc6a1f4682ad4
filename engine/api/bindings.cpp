// The engine as the page sees it. The page replays draw lists on its own
// canvases, so no painter crosses this boundary; texts are measured by the
// page's canvas through the function it hands to drawList.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/api/engine.h"
#include "engine/draw/painter.h"
#include "engine/looks/film_texture.h"
#include "engine/looks/table_caches.h"
#include "engine/output/range_source.h"
#include "engine/pictures/declared_size.h"
#include "engine/pictures/exif.h"

namespace {

using emscripten::val;

std::string drawListMeasured(qf::Engine& engine, const std::string& requestJson, val fn) {
  if (fn.isUndefined() || fn.isNull()) return engine.drawList(requestJson);
  return engine.drawList(requestJson, [fn](std::string_view t, const qf::draw::TextStyle& s) {
    return fn(std::string(t), s.font.family, s.font.weight, s.font.italic, s.font.size, s.letterSpacing)
        .as<double>();
  });
}

// A refusal becomes a thrown Error carrying the reason.
void throwRefusal(const std::string& answer) {
  nlohmann::json refusal = nlohmann::json::parse(answer, nullptr, false);
  if (!refusal.is_object() || !refusal.contains("error")) return;
  std::string reason = refusal["error"].is_string() ? refusal["error"].get<std::string>() : answer;
  val::global("Error").new_(reason).throw_();
}

val bytesOut(const std::vector<std::uint8_t>& out) {
  val bytes = val::global("Uint8Array").new_(static_cast<unsigned>(out.size()));
  bytes.call<void>("set", val(emscripten::typed_memory_view(out.size(), out.data())));
  return bytes;
}

// Bytes in as a Uint8Array, out as a fresh Uint8Array the page owns.
val pdf(qf::Engine& engine, const std::string& pagesJson, val jpegs) {
  std::vector<std::uint8_t> in = emscripten::convertJSArrayToNumberVector<std::uint8_t>(jpegs);
  std::vector<std::uint8_t> out;
  throwRefusal(engine.pdf(pagesJson, in, out));
  return bytesOut(out);
}

std::string measureLook(qf::Engine& engine, const std::string& requestJson, val rgba) {
  std::vector<std::uint8_t> in = emscripten::convertJSArrayToNumberVector<std::uint8_t>(rgba);
  return engine.measureLook(requestJson, in);
}

// {answer: the JSON answer, bytes: Uint8Array} for the two project-file calls.
val answerWithBytes(const std::string& answer, const std::vector<std::uint8_t>& out) {
  throwRefusal(answer);
  val result = val::object();
  result.set("answer", answer);
  result.set("bytes", bytesOut(out));
  return result;
}

val zineBlob(qf::Engine& engine, const std::string& requestJson, val bytes) {
  std::vector<std::uint8_t> in = emscripten::convertJSArrayToNumberVector<std::uint8_t>(bytes);
  std::vector<std::uint8_t> out;
  std::string answer = engine.zineBlob(requestJson, in, out);
  return answerWithBytes(answer, out);
}

val zineRead(qf::Engine& engine, val file, bool full) {
  std::vector<std::uint8_t> in = emscripten::convertJSArrayToNumberVector<std::uint8_t>(file);
  std::vector<std::uint8_t> out;
  std::string answer = engine.zineRead(in, full, out);
  return answerWithBytes(answer, out);
}

// The same over the page's own range reads: `read(offset, length)` answers a
// Uint8Array of at most length bytes (fewer only at the end), or throws.
val zineReadRanges(qf::Engine& engine, double size, val read, bool full) {
  qf::output::RangeSource file{static_cast<std::uint64_t>(size), [read](std::uint64_t offset, std::size_t length) {
                                 return emscripten::convertJSArrayToNumberVector<std::uint8_t>(
                                     read(static_cast<double>(offset), static_cast<double>(length)));
                               }};
  std::vector<std::uint8_t> out;
  std::string answer = engine.zineRead(file, full, out);
  return answerWithBytes(answer, out);
}

// Filters a copy of the pixels (a Uint8Array of w × h RGBA) and answers it.
val lookPixels(qf::Engine& engine, const std::string& requestJson, val pixels) {
  // Copied in one block: element by element would cost more than the filtering.
  std::vector<std::uint8_t> px(pixels["length"].as<size_t>());
  val(emscripten::typed_memory_view(px.size(), px.data())).call<void>("set", pixels);
  throwRefusal(engine.lookPixels(requestJson, px));
  return bytesOut(px);
}

// The page's own clock: a wall-clock reading in the time zone its runtime is in.
long long pageLocalTime(const qf::pictures::WallClock& c) {
  return static_cast<long long>(val::global("Date")
                                    .new_(c.year, c.month - 1, c.day, c.hour, c.minute, c.second)
                                    .call<double>("getTime"));
}

// The camera date of a file's first bytes, ms since 1970, 0 when none.
double exifDate(val head) {
  std::vector<std::uint8_t> in = emscripten::convertJSArrayToNumberVector<std::uint8_t>(head);
  if (in.size() > qf::pictures::exifDateBytes) in.resize(qf::pictures::exifDateBytes);
  return static_cast<double>(qf::pictures::exifDate(in, pageLocalTime));
}

// The size a picture's header declares, [w, h], or null when it declares none.
val declaredSize(val head) {
  std::vector<std::uint8_t> in = emscripten::convertJSArrayToNumberVector<std::uint8_t>(head);
  std::optional<qf::pictures::DeclaredSize> size = qf::pictures::declaredSize(in);
  if (!size) return val::null();
  val out = val::array();
  out.call<void>("push", static_cast<double>(size->w));
  out.call<void>("push", static_cast<double>(size->h));
  return out;
}

// The colour tables a worker's copies are made with, kept between copies.
qf::looks::TableCaches& lookTables() {
  static qf::looks::TableCaches caches;
  return caches;
}

// A filtered copy's pixels: RGBA w × h through the stack named by its key
// (the JSON list of [p, a] a draw list names it by), light and grain for
// that photo included unless quick (the quick table, colour only). Answers
// the new pixels; a key that names no stack in force leaves them as they are.
val stackPixels(val pixels, int w, int h, const std::string& key, const std::string& photoId, bool quick) {
  const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  if (w <= 0 || h <= 0 || pixels["length"].as<size_t>() != n) val::global("Error").new_(std::string("bad pixels")).throw_();
  std::vector<std::uint8_t> rgba(n);
  val(emscripten::typed_memory_view(n, rgba.data())).call<void>("set", pixels);
  nlohmann::json stack = {{"on", true}, {"m", "all"}, {"ex", nlohmann::json::array()}, {"st", nlohmann::json::array()}};
  nlohmann::json entries = nlohmann::json::parse(key, nullptr, false);
  if (entries.is_array())
    for (const auto& e : entries)
      if (e.is_array() && e.size() == 2) stack["st"].push_back({{"p", e[0]}, {"a", e[1]}});
  if (auto table = lookTables().stack(stack, quick)) {
    const qf::looks::PixelTable pt(*table);
    const auto texture = quick ? std::nullopt : qf::looks::stackTexture(stack);
    qf::looks::filterPixels(rgba.data(), w, h, pt, texture, qf::looks::grainSeed(photoId));
  }
  return bytesOut(rgba);
}

}  // namespace

EMSCRIPTEN_BINDINGS(quirefold_engine) {
  emscripten::class_<qf::Engine>("Engine")
      .constructor<>()
      .function("dispatch", &qf::Engine::dispatch)
      .function("view", &qf::Engine::view)
      .function("pointer", &qf::Engine::pointer)
      .function("drawList", &drawListMeasured)
      .function("pdf", &pdf)
      .function("measureLook", &measureLook)
      .function("zineBlob", &zineBlob)
      .function("zineRead", &zineRead)
      .function("zineReadRanges", &zineReadRanges)
      .function("lookPixels", &lookPixels);
  emscripten::function("exifDate", &exifDate);
  emscripten::function("declaredSize", &declaredSize);
  emscripten::function("stackPixels", &stackPixels);
}
