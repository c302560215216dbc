#pragma once
// Derivations and content checks that the level records share.
#include <memory>
#include <string>
#include <vector>

#include "games/selection/answer_log.h"
#include "platform/core/registry.h"
#include "shell/item.h"

namespace selection {

// The item's name, or the empty text for an id outside the list or a gap.
template <class I>
const std::string& NameAt(const std::vector<std::shared_ptr<I>>& items, int id) {
  static const std::string kNone;
  if (id < 0 || id >= static_cast<int>(items.size()) || !items[static_cast<size_t>(id)]) return kNone;
  return items[static_cast<size_t>(id)]->name;
}

// The names of the items whose flag equals `want`, each followed by `sep`,
// with every `sep` at the end removed.
template <class I, class Pick>
void AppendNames(std::string& out, const std::vector<std::shared_ptr<I>>& items, Pick pick, char sep) {
  for (int j = 0; j < static_cast<int>(items.size()); ++j)
    if (pick(j)) out.append(NameAt(items, j)).push_back(sep);
  TrimEnd(out, sep);
}

// Content checks: every item present, named and pictured; one flag per item.
template <class I>
void CheckItems(const std::vector<std::shared_ptr<I>>& items, const std::string& at, std::vector<std::string>& out,
                bool emptyIsFine = false) {
  if (items.empty() && !emptyIsFine) out.push_back(at + ": the level has no items");
  for (size_t j = 0; j < items.size(); ++j) {
    const std::string place = at + "[" + std::to_string(j) + "]";
    if (!items[j])
      out.push_back(place + ": no item");
    else if (items[j]->name.empty())
      out.push_back(place + ": the item has no name");
    else if (!items[j]->image)
      out.push_back(place + ": the item '" + items[j]->name + "' has no picture");
  }
}
void CheckFlags(const std::vector<bool>& flags, size_t items, const std::string& at, std::vector<std::string>& out);
// Hands "field: message" lines to a content validation, field and message apart.
void Report(const std::vector<std::string>& problems, ds::Validation& v, const std::string& prefix = "");

}  // namespace selection
