#pragma once
// Builds object trees (a scene's roots, a template) from their JSON. Objects
// are built detached; every Ref is resolved once the whole tree exists.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/content_context.h"
#include "platform/core/object.h"

namespace ds {

class ContentLoader : public ContentContext {
 public:
  explicit ContentLoader(std::string file) : ContentContext(std::move(file)) {}

  // A scene file: a list of root objects.
  std::vector<std::unique_ptr<Object>> BuildScene(const json& roots);
  // A template file: one object tree.
  std::unique_ptr<Object> BuildTemplate(const json& root);

  void DeferRef(RefBase* target, const std::string& path, const TypeInfo* type) override;

  // The object at `path` from `roots`: names joined by "/", `name[k]` for the
  // k-th of that name. Null if none; `malformed` if the path cannot be one.
  static Object* FindPath(const std::vector<Object*>& roots, std::string_view path, bool& malformed);

 protected:
  std::string Where() const override { return current_ ? current_->Path() : std::string(); }

 private:
  // False, with an error naming `slot` ("[2]", "children[0]"), unless `j` is an object entry.
  bool IsEntry(const json& j, const std::string& slot);
  // Builds one object entry under `parent`, or as a detached root handed back in `root`.
  Object* BuildObject(const json& j, Object* parent, std::unique_ptr<Object>& root);
  Object* BuildInstance(const json& j, Object* parent, std::unique_ptr<Object>& root);
  void ReadCommon(Object& o, const json& j);
  void ReadRect(RectTransform& r, const json& j);
  void ReadTransform(Transform& t, const json& j);
  void ReadComponents(Object& o, const json& list, bool overrides);
  void ReadChildren(Object& o, const json& list);
  void ResolveRefs(const std::vector<Object*>& roots);

  struct PendingRef {
    RefBase* target;
    std::string path;
    const TypeInfo* type;
    Object* object;     // whose field it is, for the error place
    std::string label;  // "Menu.grid"
  };
  std::vector<PendingRef> refs_;
  Object* current_ = nullptr;
  bool inTemplate_ = false;
};

}  // namespace ds
