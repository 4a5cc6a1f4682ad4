/*
 * Plans, writes and reads zine project files. A caller first gets a plan of the sides still to
 * draw, then sends drawings and photos back as one joined byte buffer described by JSON lists.
 * Writing merges the new drawings into the previews kept in the engine state for that open zine,
 * and builds the file only when a second look at the plan finds them complete; otherwise it asks
 * for another round. Reading joins the photos into one buffer in the same way. Bad input is
 * reported by throwing Error.
 */
#include "engine/api/zine_file.h"

#include <map>
#include <string>

#include "engine/api/args.h"
#include "engine/error.h"
#include "engine/i18n/tx.h"
#include "engine/model/zine.h"
#include "engine/output/zine_blob.h"
#include "engine/output/zine_previews.h"
#include "engine/output/zine_read.h"

namespace qf::api {

using nlohmann::json;

namespace {

// Without a zine argument the index is -1, which is passed on to zineAt and not refused here. The
// upper limit keeps the narrowing to int exact.
const model::Zine& zineOf(const json& args, const Engine::State& st) {
  const long zi = indexArgOr(args, "zine", -1);
  if (zi < -1 || zi > 1000000) throw Error(tx("No such zine."));
  return st.editor.zineAt(static_cast<int>(zi));
}

output::ZinePreviews& previewsOf(Engine::State& st, const model::Zine& zine) {
  // Pages of zines whose tabs have closed are not kept.
  auto& all = *st.zinePreviews;
  // erase returns the entry after the one removed, so the loop steps on by itself only past zines
  // that are still open.
  for (auto it = all.begin(); it != all.end();)
    it = st.editor.zineByKey(it->first) ? std::next(it) : all.erase(it);
  return all[zine.openKey];
}

json planJson(const output::PreviewPlan& plan) {
  json sides = json::array();
  // The draw requests themselves, so the caller holds none of the preview's settings.
  for (const output::SidePlan& s : plan.sides)
    sides.push_back({{"sheet", s.sheet},
                     {"side", s.side},
                     {"key", s.key},
                     {"sig", s.sig},
                     {"draw", s.draw},
                     {"w", s.w},
                     {"h", s.h},
                     {"request",
                      {{"what", "exportSide"},
                       {"sheet", s.sheet},
                       {"side", s.side},
                       {"dpi", output::zinePreviewDpi},
                       {"previews", 2},
                       {"fit", false}}}});
  json cover = nullptr;
  if (plan.cover)
    cover = {{"sheet", 0},
             {"side", plan.cover->side},
             {"panel", plan.cover->panel},
             {"px", output::zineCoverSide},
             {"sig", plan.coverSig},
             {"request",
              {{"what", "page"},
               {"sheet", 0},
               {"side", plan.cover->side},
               {"panel", plan.cover->panel},
               {"px", output::zineCoverSide}}}};
  // The thumbnail is made from side 0|0 and so carries the signature of sides[0]; a plan that asks
  // for one must have at least one side.
  return {{"sides", sides},
          {"thumbnail", plan.thumbnail ? json{{"side", "0|0"}, {"sig", plan.sides[0].sig}, {"px", output::zineThumbSide}}
                                       : json()},
          {"cover", cover},
          {"dpi", output::zinePreviewDpi},
          {"toDraw", plan.toDraw()}};
}

// The state is read-only here, so a zine with no kept previews is planned against a shared empty
// set instead of being given an entry.
json zinePlanView(const json& args, const Engine::State& st) {
  const model::Zine& zine = zineOf(args, st);
  auto it = st.zinePreviews->find(zine.openKey);
  static const output::ZinePreviews none;
  return planJson((it == st.zinePreviews->end() ? none : it->second).plan(zine, st.settings));
}

// A run of `n` bytes from the joined buffer.
std::span<const std::uint8_t> take(std::span<const std::uint8_t> bytes, std::size_t& at, const json& entry) {
  const double n = numberArg(entry, "n");
  // Written as !(n >= 0) so that NaN is refused too. The offset never passes the end, so the
  // subtraction cannot wrap: with 10 bytes and at = 7, n = 3 is taken and n = 4 throws.
  if (!(n >= 0) || n > static_cast<double>(bytes.size() - at))
    throw Error(tx("The bytes are shorter than the list says."));
  const auto size = static_cast<std::size_t>(n);
  std::span<const std::uint8_t> run = bytes.subspan(at, size);
  at += size;
  return run;
}

// Returns a reference, so the empty list used for a null member is static and outlives the call.
const json& listArg(const json& a, const char* key) {
  static const json empty = json::array();
  const json& v = member(a, key);
  if (v.is_null()) return empty;
  if (!v.is_array()) throw Error(tx("Argument {0} must be a list.", {key}));
  return v;
}

std::optional<output::DrawnPreviews::Picture> pictureArg(const json& a, const char* key) {
  const json& v = member(a, key);
  if (v.is_null()) return std::nullopt;
  if (!v.is_object()) throw Error(tx("Argument {0} must be an object.", {key}));
  return output::DrawnPreviews::Picture{stringArg(v, "sig"), stringArg(v, "url")};
}

}  // namespace

void registerZineFileViews(Actions&, Views& views) { views["zinePlan"] = zinePlanView; }

// The request is checked before the kept previews are touched, so one refused here changes none of
// them. In the buffer the drawings' bytes must come first, then the photos', each group in the
// order of its list.
json zineBlobCall(Engine::State& st, const json& request, std::span<const std::uint8_t> bytes,
                  std::vector<std::uint8_t>& out) {
  const model::Zine& zine = zineOf(request, st);
  const long long now = nowArg(request);
  const std::string name = member(request, "name").is_string() ? request["name"].get<std::string>() : zine.name;

  std::size_t at = 0;
  output::DrawnPreviews drawn;
  for (const json& s : listArg(request, "sides")) {
    const std::span<const std::uint8_t> jpeg = take(bytes, at, s);
    const long w = indexArg(s, "w"), h = indexArg(s, "h");
    if (w < 1 || h < 1 || w > 100000 || h > 100000) throw Error(tx("The drawing size is out of range."));
    output::PageImage page{{jpeg.begin(), jpeg.end()}, static_cast<int>(w), static_cast<int>(h), 0, 0};
    drawn.sides[stringArg(s, "key")] = {stringArg(s, "sig"), std::move(page)};
  }
  // These spans point into the caller's buffer, which must live until the document is built. For
  // an id listed twice the later run wins, though both are consumed.
  std::map<std::string, std::span<const std::uint8_t>> photoBytes;
  for (const json& p : listArg(request, "photos")) photoBytes[stringArg(p, "id")] = take(bytes, at, p);
  if (at != bytes.size()) throw Error(tx("The bytes are longer than the list says."));
  std::vector<std::span<const std::uint8_t>> photos;
  // Follows the order of the bank, not of the request; a run whose id is not in the bank is
  // ignored.
  for (const model::Photo& p : zine.bank) {
    auto it = photoBytes.find(p.id);
    if (it == photoBytes.end()) throw Error(tx("The photo {0} is not loaded yet.", {p.name}));
    photos.push_back(it->second);
  }
  drawn.thumbnail = pictureArg(request, "th");
  drawn.cover = pictureArg(request, "tc");

  output::ZinePreviews& previews = previewsOf(st, zine);
  const output::PreviewPlan plan = previews.plan(zine, st.settings);
  // The page size is the sheet's, whatever the caller said.
  for (const output::SidePlan& s : plan.sides) {
    auto it = drawn.sides.find(s.key);
    if (it != drawn.sides.end()) {
      it->second.page.pageW = s.pageW;
      it->second.page.pageH = s.pageH;
    }
  }
  previews.keep(plan, std::move(drawn));
  // Planned again to see what is still wanting. If a sheet was added while the caller drew, four
  // sides are wanted and two came: the answer is redraw, but those two stay kept and the next plan
  // asks only for the rest.
  const output::PreviewPlan current = previews.plan(zine, st.settings);
  if (!previews.complete(current)) return {{"redraw", true}};

  const json manifest = output::zineManifest(zine, now, previews.thumbnail(), previews.cover());
  out = output::zineDocument(manifest, name, now, photos, previews.pages(current)).bytes();
  return {{"type", output::zineMediaType},
          {"th", previews.thumbnail()},
          {"tc", previews.cover()},
          {"info", manifest["info"]}};
}

// A failed read throws before the buffer is cleared and so leaves it as it was. On success the
// caller cuts the photos apart by n: sizes 9 and 5 give 14 bytes, with the second photo starting
// at 9.
json zineReadCall(const output::RangeSource& file, bool full, std::vector<std::uint8_t>& out) {
  output::ZineContents got;
  try {
    got = output::zineRead(file, full);
  } catch (const Error& e) {
    throw Error(tx("Could not open project:") + " " + e.what());
  }
  json photos = json::array();
  std::size_t total = 0;
  for (const auto& p : got.photos) total += p.size();
  out.clear();
  out.reserve(total);
  for (const auto& p : got.photos) {
    photos.push_back({{"n", p.size()}});
    out.insert(out.end(), p.begin(), p.end());
  }
  return {{"manifest", std::move(got.manifest)}, {"photos", std::move(photos)}};
}

}  // namespace qf::api
