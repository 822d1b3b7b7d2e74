// The saved bytes of one input a fuzzer found, from tests/regressions/inputs.
#pragma once

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace bonk::test {

inline std::string RegressionInput(const std::string& name) {
  std::ifstream in(std::string(BONK_REGRESSION_INPUTS) + "/" + name, std::ios::binary);
  if (!in) {
    throw std::runtime_error("missing regression input " + name);
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return std::move(bytes).str();
}

}  // namespace bonk::test
