#pragma once
// Reading the arguments of actions and views: a missing or mistyped argument
// refuses the whole action with a reason the page can show.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/model/uid.h"

namespace qf::api {

const nlohmann::json& arg(const nlohmann::json& a, const char* key);
std::string stringArg(const nlohmann::json& a, const char* key);
double numberArg(const nlohmann::json& a, const char* key);
long indexArg(const nlohmann::json& a, const char* key);
// A number as an integer (a size, a time): refused past ±2^53, where it is
// no longer exact, before it is converted; a fraction is cut off.
long long integerArg(const nlohmann::json& a, const char* key);
bool flagArg(const nlohmann::json& a, const char* key);
char orientationArg(const nlohmann::json& a, const char* key);
// The optional argument, or `fallback` when absent or null.
long indexArgOr(const nlohmann::json& a, const char* key, long fallback);
bool flagArgOr(const nlohmann::json& a, const char* key, bool fallback);

// `now` (ms since 1970) and `rnd` (random base-36 characters), which the page
// adds to every action; refused when missing.
long long nowArg(const nlohmann::json& a);
model::Random rndArg(const nlohmann::json& a);

// A member, or null when it is absent (const json has no safe operator[]).
const nlohmann::json& member(const nlohmann::json& j, const char* key);

}  // namespace qf::api
