#pragma once
// The Pictures list as the side panel shows it, and removing photos from it:
// which photos are used in frames, how many frames a removal empties, and
// what the user is asked and told.
#include <set>
#include <string>
#include <vector>

#include "engine/model/zine.h"

namespace qf::pictures {

// One photo of the list.
struct ListedPhoto {
  std::string id;
  std::string name;
  std::string thumb;  // data:image/ URL; empty when the photo has none
  bool used = false;  // placed in some frame of the zine
};

// Unused photos first, then used ones, each group in Pictures order.
std::vector<ListedPhoto> picturesList(const model::Zine& zine);

// The frame parts of the zine that hold one of the photos.
size_t framesUsing(const model::Zine& zine, const std::set<std::string>& ids);

// Empties every part holding one of the photos (default crop, nothing carried
// over); answers how many were emptied.
size_t emptyFramesUsing(model::Zine& zine, const std::set<std::string>& ids);

// Takes the photos out of Pictures; answers the names of those taken, in
// Pictures order (ids not in Pictures are passed over).
std::vector<std::string> removeFromPictures(model::Zine& zine, const std::set<std::string>& ids);

// One photo by its name in curly quotes, several by their number.
std::string photosLabel(const std::vector<std::string>& names);
// The question before a removal that leaves `frames` frames empty.
std::string removeQuestion(const std::vector<std::string>& names, size_t frames);
// Said after the removal: one photo by its name, several by their number.
std::string removedMessage(const std::vector<std::string>& names);

// A photo from Pictures put into a part, whether clicked or carried: the
// default crop, and nothing of what the part held before (split image,
// span across pages, own look).
void placePicture(model::Frame& part, const std::string& id);

}  // namespace qf::pictures
