/*
 * Loads a whole content folder and turns what goes wrong into a list of text lines. Check does the
 * work: under one error collector it switches to the folder, builds and validates the scenes of
 * the index, loads the templates and records, and ends with the glyph check. CheckContent returns
 * those lines, and PrintContentCheck prints them and derives the exit code.
 */
#include "platform/content/content_check.h"

#include <ostream>

#include "platform/content/content.h"
#include "platform/content/content_errors.h"
#include "platform/content/glyph_check.h"
#include "platform/content/record_store.h"
#include "platform/core/asset.h"
#include "platform/core/component.h"
#include "platform/core/content_reader.h"
#include "platform/core/object.h"
#include "platform/core/prefab.h"

namespace ds {
namespace {

// Counts what was tried, failures included; the numbers are printed only when there are no errors.
struct Counts {
  size_t scenes = 0, templates = 0, recordFiles = 0;
};

// Faults found by a component type's validations: "FILE: OBJECT PATH: Type.field: what".
class ComponentValidation : public Validation {
 public:
  ComponentValidation(const std::string& file, const Object& obj, const TypeInfo& type)
      : file_(file), obj_(obj), type_(type) {}
  void Error(const std::string& field, const std::string& message) override {
    // With a field the label reads "Type.field", with an empty one just "Type".
    ContentErrors::Report(Content::Shown(file_) + ": " + obj_.Path() + ": " + type_.name +
                          (field.empty() ? "" : "." + field) + ": " + message);
  }

 private:
  // References only, so a validation must not outlive the file name, object and type it was made
  // from; ValidateTree makes one per component.
  const std::string& file_;
  const Object& obj_;
  const TypeInfo& type_;
};

void ValidateTree(const std::string& file, const Object& obj) {
  for (const auto& c : obj.components()) {
    if (!c->type()) continue;
    ComponentValidation v(file, obj, *c->type());
    // Climbs from the component's own type through its bases, so inherited rules run too, while
    // errors still name the component's own type.
    for (const TypeInfo* t = c->type(); t; t = t->base)
      for (const auto& fn : t->validations) fn(static_cast<const Component*>(c.get()), v);
  }
  for (const auto& child : obj.children()) ValidateTree(file, *child);
}

std::vector<std::string> Check(const std::string& dir, Counts& n) {
  // Has to exist before anything below reports, or those lines would go to the log and be absent
  // from the result.
  ContentErrors::Collector errors;
  if (std::string why; !Content::UseFolder(dir, why)) return {why};  // a damaged archive
  std::vector<std::string> indexErrors;
  const auto scenes = Content::ReadIndex(indexErrors);
  for (const auto& e : indexErrors) ContentErrors::Report(e);
  for (const auto& entry : scenes) {
    std::vector<std::unique_ptr<Object>> roots;
    std::string error;
    // After a failure `roots` is still empty, so the validation loop has nothing to visit.
    if (!Content::BuildSceneFile(entry, roots, error)) ContentErrors::Report(error);
    for (const auto& r : roots) ValidateTree(entry.file, *r);
    ++n.scenes;
  }
  // Templates and records already loaded by a scene were checked then.
  for (const auto& file : ContentReader::List("prefabs", ".json")) {
    std::string error;
    if (!Assets::Load<Prefab>(file, error)) ContentErrors::Report(Content::Shown(file) + ": " + error);
    ++n.templates;
  }
  for (const auto& file : ContentReader::List("records", ".json")) {
    std::string error;
    if (!RecordStore::BuildAll(file, error)) ContentErrors::Report(Content::Shown(file) + ": " + error);
    ++n.recordFiles;
  }
  CheckGlyphs();
  // The lines are copied into the result before the collector is destroyed.
  return errors.lines();
}

}  // namespace

std::vector<std::string> CheckContent(const std::string& dir) {
  Counts n;
  return Check(dir, n);
}

int PrintContentCheck(const std::string& dir, std::ostream& out) {
  Counts n;
  const auto errors = Check(dir, n);
  for (const auto& e : errors) out << e << '\n';
  if (errors.empty()) {
    out << "content is sound: " << n.scenes << " scenes, " << n.templates << " templates, " << n.recordFiles
        << " record files\n";
    return 0;
  }
  out << errors.size() << (errors.size() == 1 ? " content error\n" : " content errors\n");
  return 1;
}

}  // namespace ds
