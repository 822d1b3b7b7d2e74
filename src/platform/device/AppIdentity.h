// Who the app says it is: the store identifier, the product and the company.
#pragma once

#include <string>

namespace bonk {

struct AppIdentity {
  std::string applicationIdentifier = "com.bonkarena.game";
  std::string productName = "Bonk Arena";
  std::string companyName = "Bonk Arena Team";
};

}  // namespace bonk
