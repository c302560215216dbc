#include <iostream>

#include "app/options.h"

int main(int argc, char** argv) {
  std::string error;
  auto opts = app::ParseOptions(argc, argv, error);
  if (!opts) {
    std::cerr << "dailysteps: " << error << "\n" << app::UsageText();
    return 2;
  }
  std::cout << app::UsageText();
  return 0;
}
