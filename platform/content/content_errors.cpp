/*
 * Routes each error line to the innermost live collector, or to the log when there is none.
 */
#include "platform/content/content_errors.h"

#include "platform/core/log.h"

namespace ds {

ContentErrors::Collector*& ContentErrors::Current() {
  static Collector* current = nullptr;
  return current;
}

void ContentErrors::Report(const std::string& line) {
  if (Collector* c = Current()) c->lines_.push_back(line);
  else Debug::Log(line);
}

ContentErrors::Collector::Collector() : outer_(Current()) { Current() = this; }
// Collectors must end in reverse order of creation, or Current() would point at a dead one.
ContentErrors::Collector::~Collector() { Current() = outer_; }

}  // namespace ds
