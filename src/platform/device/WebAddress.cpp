/*
 * Decides whether a string may be opened as a web address, and percent-encodes the bytes that may
 * not stand in one. CheckedWebAddress refuses control characters, then anything without an http or
 * https scheme and a host, and only then copies the address byte by byte. EscapeQueryValue makes
 * no such checks and keeps a narrower set of characters, so a '&' or '=' inside a value cannot be
 * taken for query syntax.
 */
#include "platform/device/WebAddress.h"

#include <algorithm>
#include <cctype>

namespace bonk {
namespace {

constexpr std::string_view kHexDigits = "0123456789ABCDEF";

bool IsControl(unsigned char c) {
  return c < 0x20 || c == 0x7f;
}

bool IsUnreserved(unsigned char c) {
  return std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_' || c == '~';
}

// Characters an address may hold as they are (RFC 3986 reserved and unreserved, and '%').
bool MayStandInAddress(unsigned char c) {
  // '%' passes so that escapes already present are not encoded twice: "%20" stays as it is instead
  // of becoming "%2520".
  constexpr std::string_view kReserved = ":/?#[]@!$&'()*+,;=%";
  return IsUnreserved(c) || kReserved.find(static_cast<char>(c)) != std::string_view::npos;
}

void AppendEscaped(std::string& out, unsigned char c) {
  // High four bits first, then the low four: a space, 0x20, becomes "%20".
  out += '%';
  out += kHexDigits[c >> 4];
  out += kHexDigits[c & 0x0f];
}

std::string Lowercase(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

bool HasWebSchemeAndHost(std::string_view address) {
  const std::size_t colon = address.find("://");
  if (colon == std::string_view::npos) {
    return false;
  }
  const std::string scheme = Lowercase(address.substr(0, colon));
  if (scheme != "http" && scheme != "https") {
    return false;
  }
  const std::string_view rest = address.substr(colon + 3);
  const std::size_t hostEnd = rest.find_first_of("/?#");
  return hostEnd != 0 && !rest.empty();
}

}  // namespace

std::optional<std::string> CheckedWebAddress(std::string_view address) {
  if (std::any_of(address.begin(), address.end(),
                  [](char c) { return IsControl(static_cast<unsigned char>(c)); })) {
    return std::nullopt;
  }
  if (!HasWebSchemeAndHost(address)) {
    return std::nullopt;
  }
  std::string checked;
  checked.reserve(address.size());
  for (const char c : address) {
    const auto byte = static_cast<unsigned char>(c);
    if (MayStandInAddress(byte)) {
      checked += c;
    } else {
      AppendEscaped(checked, byte);
    }
  }
  return checked;
}

std::string EscapeQueryValue(std::string_view value) {
  std::string escaped;
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (IsUnreserved(byte)) {
      escaped += c;
    } else {
      AppendEscaped(escaped, byte);
    }
  }
  return escaped;
}

}  // namespace bonk
