/*
 * Reads data: URLs into a type and bytes, and writes bytes back as base64. readDataUrl splits the
 * URL at its first comma, takes the base64 marker off the head and sends the body through
 * percentDecoded, and through the base64 decoder as well when the marker was there.
 * Percent-decoding accepts any text, so after the comma only base64 can make the read fail.
 */
#include "engine/model/data_url.h"

#include <algorithm>
#include <cctype>

namespace qf::model {
namespace {

// Takes both the standard and the URL-safe alphabet; '=' has no value here.
int base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+' || c == '-') return 62;
  if (c == '/' || c == '_') return 63;
  return -1;
}

std::optional<std::vector<std::uint8_t>> base64(std::string_view text) {
  std::vector<std::uint8_t> out;
  out.reserve(text.size() / 4 * 3 + 3);
  std::uint32_t acc = 0;
  int bits = 0;
  // Padding is dropped at the end only, so a '=' further in refuses the whole text.
  size_t end = text.size();
  while (end > 0 && (text[end - 1] == '=' || std::isspace(static_cast<unsigned char>(text[end - 1])))) --end;
  for (size_t i = 0; i < end; ++i) {
    char c = text[i];
    if (std::isspace(static_cast<unsigned char>(c))) continue;
    int v = base64Value(c);
    if (v < 0) return std::nullopt;
    // Bits already written run off the top of the unsigned accumulator. In "/9j/" the first two
    // values, 63 and 61, make twelve bits: 0xff goes out and four wait.
    acc = (acc << 6) | static_cast<std::uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<std::uint8_t>(acc >> bits));
    }
  }
  // One character left over holds fewer than eight bits: not base64.
  if (bits >= 6) return std::nullopt;
  return out;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::vector<std::uint8_t> percentDecoded(std::string_view text) {
  std::vector<std::uint8_t> out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    int hi = 0, lo = 0;
    // A '%' without two hex digits behind it stays as it is.
    if (text[i] == '%' && i + 2 < text.size() && (hi = hexValue(text[i + 1])) >= 0 &&
        (lo = hexValue(text[i + 2])) >= 0) {
      out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
      i += 2;
    } else {
      out.push_back(static_cast<std::uint8_t>(text[i]));
    }
  }
  return out;
}

}  // namespace

std::optional<DataUrl> readDataUrl(std::string_view url) {
  constexpr std::string_view scheme = "data:";
  // The length is checked first, as std::equal reads five characters of the URL.
  if (url.size() < scheme.size() || !std::equal(scheme.begin(), scheme.end(), url.begin(), [](char lower, char c) {
        return std::tolower(static_cast<unsigned char>(c)) == lower;
      }))
    return std::nullopt;
  url.remove_prefix(scheme.size());
  size_t comma = url.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  std::string_view head = url.substr(0, comma), body = url.substr(comma + 1);
  bool isBase64 = false;
  // The marker counts only as the last seven characters of the head, in any letter case.
  if (head.size() >= 7) {
    std::string tail(head.substr(head.size() - 7));
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
    if (tail == ";base64") {
      isBase64 = true;
      head.remove_suffix(7);
    }
  }
  DataUrl out;
  // Parameters are cut off: "image/svg+xml;charset=utf-8" gives "image/svg+xml".
  out.type = std::string(head.substr(0, head.find(';')));
  if (out.type.empty()) out.type = "text/plain";
  if (isBase64) {
    // Base64 may itself be percent-encoded in a URL.
    std::vector<std::uint8_t> text = percentDecoded(body);
    auto bytes = base64(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
    if (!bytes) return std::nullopt;
    out.bytes = std::move(*bytes);
  } else {
    out.bytes = percentDecoded(body);
  }
  return out;
}

std::string base64(std::span<const std::uint8_t> bytes) {
  static const char table[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    out += table[v >> 18];
    out += table[(v >> 12) & 63];
    out += table[(v >> 6) & 63];
    out += table[v & 63];
  }
  // One byte over gives two characters, the second filled up with zero bits: "a" becomes "YQ==".
  // Two bytes give three: "ab" becomes "YWI=".
  if (i + 1 == bytes.size()) {
    unsigned v = bytes[i] << 16;
    out += table[v >> 18];
    out += table[(v >> 12) & 63];
    out += "==";
  } else if (i + 2 == bytes.size()) {
    unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8);
    out += table[v >> 18];
    out += table[(v >> 12) & 63];
    out += table[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

std::string dataUrl(std::string_view type, std::span<const std::uint8_t> bytes) {
  return "data:" + std::string(type) + ";base64," + base64(bytes);
}

}  // namespace qf::model
