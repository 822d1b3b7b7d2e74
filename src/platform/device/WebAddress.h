// Checks the web addresses the game asks the system to open.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bonk {

// The address ready to hand to the system, or nothing when it is not an http or https
// address with a host, or holds control characters (a line break could smuggle a second
// command into whatever opens it). Spaces and other characters that may not stand in an
// address, such as a company name with spaces in a query, are percent-encoded.
std::optional<std::string> CheckedWebAddress(std::string_view address);

// Percent-encodes everything but letters, digits and "-._~", for a value in a query.
std::string EscapeQueryValue(std::string_view value);

}  // namespace bonk
