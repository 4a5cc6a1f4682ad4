/*
 * Registers the page's photo library and place look-up commands. Handlers that list or change the
 * library run on the pool and delegate to the one shared photoLibrary(); progress runs on the main
 * side instead, so it can be polled while a listing refreshes the index. The two look-ups go
 * through a time-limited helper that turns a slow or failing search into an error answer.
 */
#include "host/commands/photo_commands.h"

#include <chrono>
#include <future>
#include <thread>

#include "host/commands/photo_library.h"
#include "native/photos/offline_geocoder.h"

namespace qf::host {
namespace {

// A look-up gives up after this long (the first one also builds the table).
constexpr auto kLookupLimit = std::chrono::seconds(20);

// Runs `work` on a thread of its own and waits at most the limit for it;
// a look-up that overruns finishes unseen.
Response withinLimit(std::function<nlohmann::json()> work) {
  // The thread shares ownership of the promise, because after a timeout it outlives this call and
  // still has to store its result somewhere.
  auto promise = std::make_shared<std::promise<nlohmann::json>>();
  std::future<nlohmann::json> result = promise->get_future();
  // A detached thread lets this function return on time; a future from std::async would wait in
  // its destructor for the work to end.
  std::thread([promise, work = std::move(work)] {
    try {
      promise->set_value(work());
    } catch (...) {
      // An exception that leaves a thread function ends the program, so it is stored here and
      // thrown again by result.get() below.
      promise->set_exception(std::current_exception());
    }
  }).detach();
  if (result.wait_for(kLookupLimit) != std::future_status::ready)
    return Response::error("the place lookup took too long");
  try {
    return Response::value(result.get());
  } catch (const std::exception& e) {
    return Response::error(e.what());
  }
}

nlohmann::json placeJson(const geo::Place& p) {
  return {{"name", p.name}, {"area", p.area}, {"town", p.town}, {"region", p.region}, {"country", p.country}};
}

}  // namespace

void addPhotoCommands(Bridge& bridge, AppState&) {
  bridge.add({"qz_photos_access", Runs::Pool, {{"ask", ArgType::Boolean, true}}, false,
              [](const Request&) { return Response::value(photoLibrary().access()); }});

  bridge.add({"qz_photos_list", Runs::Pool, {}, false, [](const Request&) {
                // The index is brought up to date first, so the list reflects the folders at the
                // time of the call.
                photoLibrary().refresh();
                return Response::value(photoLibrary().listJson());
              }});

  bridge.add({"qz_photos_albums", Runs::Pool, {}, false,
              [](const Request&) { return Response::value(photoLibrary().albumsJson()); }});

  bridge.add({"qz_photos_progress", Runs::Main, {}, false,
              [](const Request&) { return Response::value(photoLibrary().progress()); }});

  bridge.add({"qz_photos_folders", Runs::Pool,
              {{"add", ArgType::String, true}, {"remove", ArgType::String, true}}, false, [](const Request& r) {
                // With both arguments in one call the add comes first; with neither, the command
                // just answers the current folders.
                if (r.args.contains("add")) photoLibrary().addFolder(r.args.at("add").get<std::string>());
                if (r.args.contains("remove")) photoLibrary().removeFolder(r.args.at("remove").get<std::string>());
                return Response::value(photoLibrary().foldersJson());
              }});

  bridge.add({"qz_photos_fav", Runs::Pool, {{"id", ArgType::String}, {"on", ArgType::Boolean}}, false,
              [](const Request& r) {
                const std::string id = r.args.at("id").get<std::string>();
                // False covers an id that is not a plain number as well as one the index does not
                // accept.
                if (!photoLibrary().setFavourite(id, r.args.at("on").get<bool>()))
                  return Response::error("NotFoundError: " + id);
                return Response::value(nullptr);
              }});

  bridge.add({"qz_photos_tags", Runs::Pool, {{"ids", ArgType::Array}}, false,
              [](const Request&) { return Response::error("unsupported"); }});

  bridge.add({"qz_geocode", Runs::Pool, {{"lat", ArgType::Number}, {"lon", ArgType::Number}}, false,
              [](const Request& r) {
                const double lat = r.args.at("lat").get<double>(), lon = r.args.at("lon").get<double>();
                // The coordinates are captured by value, since the work may still be running after
                // the handler has returned.
                return withinLimit([lat, lon]() -> nlohmann::json {
                  const auto place = native::offlineGeocoder().reverse(lat, lon);
                  return place ? placeJson(*place) : nlohmann::json(nullptr);
                });
              }});

  bridge.add({"qz_geocode_find", Runs::Pool, {{"q", ArgType::String}}, false, [](const Request& r) {
                const std::string q = r.args.at("q").get<std::string>();
                return withinLimit([q]() -> nlohmann::json {
                  // Starts as an array, so a search without hits answers [] and not null.
                  nlohmann::json out = nlohmann::json::array();
                  for (const geo::Found& f : native::offlineGeocoder().find(q))
                    out.push_back({{"name", f.name}, {"lat", f.lat}, {"lon", f.lon}, {"r", f.r}});
                  return out;
                });
              }});
}

}  // namespace qf::host
