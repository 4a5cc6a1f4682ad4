#pragma once
// A photo as the engine knows it while a zine is open: who it is, what its
// kept bytes are, how big the upright picture is and when it was taken. The
// pixels, thumbnail picture and preview live in the page.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/model/uid.h"
#include "engine/model/zine.h"

namespace qf::pictures {

// Previews are made only for photos longer than this, at `previewPx` on the
// longer side (`phonePreviewPx` on a small phone).
constexpr int previewAbove = 2000;
constexpr int previewPx = 2000;
constexpr int phonePreviewPx = 1400;
constexpr int thumbPx = 240;

struct PhotoRecord {
  std::string id;          // uid: "i", the time in base 36, four random characters
  std::string name;        // the file name shown
  std::string type;        // media type of the kept bytes
  std::uint64_t size = 0;  // of the kept bytes (the already-there rule compares it)
  int w = 0, h = 0;        // natural size, upright
  std::string turl;        // thumbnail as a data URL, empty when none
  long long d0 = 0;        // the file's modification time, 0 when it gave none
  long long d = 0;         // date taken (picDate), 0 when unknown
  bool pvq = false;        // a preview is queued and not made yet
  int g = 0;               // raised whenever a preview or filtered copy is made
  bool operator==(const PhotoRecord&) const = default;
};

// The date a photo counts as taken: the camera's date, else the file's time,
// else 0 (unknown).
long long picDate(long long cameraDate, long long fileTime);

// A new record for a decoded file: a fresh id, `d` from the camera date
// (exifDate of the bytes, 0 for converted files) and the file time, and the
// preview queued when the picture is large enough to need one.
PhotoRecord newPhotoRecord(std::string name, std::string type, std::uint64_t size, int w, int h,
                           long long cameraDate, long long fileTime, long long now, model::Random& rnd);

struct PixelSize {
  int w = 0, h = 0;
  bool operator==(const PixelSize&) const = default;
};

// The preview's size, for photos longer than `previewAbove` only.
std::optional<PixelSize> previewSize(int w, int h, int px = previewPx);
// The thumbnail's size: `thumbPx` on the longer side, never enlarged, at
// least 1 each way; nullopt when a side is not above zero.
std::optional<PixelSize> thumbSize(int w, int h);

// The Pictures entry of the manifest for a record (its `f` or `o` is the
// writer's to fill).
model::Photo bankEntry(const PhotoRecord& record);

}  // namespace qf::pictures
