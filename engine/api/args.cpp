/*
 * Turns members of an action's JSON arguments into C++ values, throwing a translated Error when
 * one does not fit. The checks build on each other: arg() finds the member, numberArg() adds type
 * and finiteness, and the whole-number readers add their range. The "Or" readers settle absence
 * and null first, then hand over to the strict reader, so a mistyped value is refused, not
 * replaced by the fallback.
 */
#include "engine/api/args.h"

#include <cmath>

#include "engine/error.h"
#include "engine/i18n/tx.h"

namespace qf::api {

using nlohmann::json;

const json& arg(const json& a, const char* key) {
  // find() answers end() for JSON that is not an object, so that too is reported as a missing
  // argument. The returned reference points into `a` and lives no longer than it.
  auto it = a.find(key);
  if (it == a.end()) throw Error(tx("Missing argument: {0}", {key}));
  return *it;
}

std::string stringArg(const json& a, const char* key) {
  const json& v = arg(a, key);
  if (!v.is_string()) throw Error(tx("Argument {0} must be text.", {key}));
  return v.get<std::string>();
}

double numberArg(const json& a, const char* key) {
  const json& v = arg(a, key);
  if (!v.is_number()) throw Error(tx("Argument {0} must be a number.", {key}));
  double d = v.get<double>();
  if (!std::isfinite(d)) throw Error(tx("Argument {0} must be a number.", {key}));
  return d;
}

long indexArg(const json& a, const char* key) {
  double d = numberArg(a, key);
  // 3.0 passes and 2.5 is refused. Negative values pass, so callers check their own lower bound;
  // the limit of 1e9 fits even a 32-bit long.
  if (d != std::floor(d) || std::fabs(d) > 1e9) throw Error(tx("Argument {0} must be a whole number.", {key}));
  return static_cast<long>(d);
}

long long integerArg(const json& a, const char* key) {
  double d = numberArg(a, key);
  if (std::fabs(d) > 9007199254740992.0) throw Error(tx("Argument {0} must be a whole number.", {key}));
  return static_cast<long long>(d);
}

bool flagArg(const json& a, const char* key) {
  const json& v = arg(a, key);
  if (v.is_boolean()) return v.get<bool>();
  // Any number other than zero counts as true.
  if (v.is_number()) return v.get<double>() != 0;
  throw Error(tx("Argument {0} must be 0 or 1.", {key}));
}

char orientationArg(const json& a, const char* key) {
  std::string o = stringArg(a, key);
  if (o != "p" && o != "l") throw Error(tx("Orientation must be p or l."));
  return o[0];
}

long indexArgOr(const json& a, const char* key, long fallback) {
  auto it = a.find(key);
  if (it == a.end() || it->is_null()) return fallback;
  return indexArg(a, key);
}

bool flagArgOr(const json& a, const char* key, bool fallback) {
  auto it = a.find(key);
  if (it == a.end() || it->is_null()) return fallback;
  return flagArg(a, key);
}

long long nowArg(const json& a) {
  auto it = a.find("now");
  // Past about the year 33000 is no time, and would not fit the integer.
  if (it == a.end() || !it->is_number() || !(std::fabs(it->get<double>()) <= 1e15))
    throw Error(tx("This action needs the time (now)."));
  // The range test is written as a negated <= so that NaN, which fails every comparison, is
  // refused before this conversion.
  return static_cast<long long>(std::floor(it->get<double>()));
}

model::Random rndArg(const json& a) {
  auto it = a.find("rnd");
  if (it == a.end() || !it->is_string()) throw Error(tx("This action needs random characters (rnd)."));
  return model::Random(it->get<std::string>());
}

const json& member(const json& j, const char* key) {
  // Static, so the reference handed out for an absent member stays valid after the call.
  static const json none;
  if (!j.is_object()) return none;
  auto it = j.find(key);
  return it == j.end() ? none : *it;
}

}  // namespace qf::api
