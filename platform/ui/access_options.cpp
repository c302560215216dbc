/*
 * Holds the one shared set of options, built on first use.
 */
#include "platform/ui/access_options.h"

namespace ds {

AccessOptions& AccessOptions::Get() {
  static AccessOptions options;
  return options;
}

}  // namespace ds
