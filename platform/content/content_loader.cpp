/*
 * Turns parsed JSON into detached object trees in two passes. The first walks the entries:
 * BuildObject makes a fresh object or hands over to BuildInstance for a template copy, and both
 * recurse through ReadChildren. References met on the way are only queued by DeferRef; ResolveRefs
 * looks them up once the tree is whole. current_ is the object being read and supplies the place
 * in error lines, so each builder sets it and puts the outer one back. Faults are reported and
 * reading goes on with what is left.
 */
#include "platform/content/content_loader.h"

#include <initializer_list>

#include "platform/content/prefab_loader.h"
#include "platform/core/asset.h"
#include "platform/core/world.h"

namespace ds {
namespace {

bool IsAnyOf(const std::string& key, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (key == n) return true;
  return false;
}

// Goes by the type's own isInstance test, in component order, and passes over destroyed
// components. A type without that test matches nothing.
Component* FirstOfType(const Object& o, const TypeInfo& t) {
  for (const auto& c : o.components())
    if (!c->IsDestroyed() && t.isInstance && t.isInstance(c.get())) return c.get();
  return nullptr;
}

}  // namespace

std::vector<std::unique_ptr<Object>> ContentLoader::BuildScene(const json& roots) {
  std::vector<std::unique_ptr<Object>> out;
  out.reserve(roots.size());
  for (size_t i = 0; i < roots.size(); ++i) {
    if (!IsEntry(roots[i], "[" + std::to_string(i) + "]")) continue;
    std::unique_ptr<Object> root;
    BuildObject(roots[i], nullptr, root);
    if (root) out.push_back(std::move(root));
  }
  std::vector<Object*> raw;
  raw.reserve(out.size());
  for (auto& r : out) raw.push_back(r.get());
  // Runs after the last root is built, so a reference in root 0 may name an object under root 2.
  ResolveRefs(raw);
  return out;
}

std::unique_ptr<Object> ContentLoader::BuildTemplate(const json& rootJson) {
  // Makes ReadComponents report types without a clone function, as instances are made by copying
  // the template. It stays set for the life of this loader.
  inTemplate_ = true;
  std::unique_ptr<Object> root;
  if (IsEntry(rootJson, "")) BuildObject(rootJson, nullptr, root);
  // A bad entry still yields an empty root, so the caller does not get null.
  if (!root) root = std::make_unique<Object>("Template");
  ResolveRefs({root.get()});
  return root;
}

bool ContentLoader::IsEntry(const json& j, const std::string& slot) {
  if (j.is_object()) return true;
  Report(Where(), slot, "expected an object {\"name\": ...}, got " + codec::Kind(j));
  return false;
}

// With a parent, the parent owns the new object and root is left alone; without one, ownership
// goes to root. The returned pointer does not own.
Object* ContentLoader::BuildObject(const json& j, Object* parent, std::unique_ptr<Object>& root) {
  Object* const outer = current_;
  if (j.contains("template")) return BuildInstance(j, parent, root);
  // An entry without "transform" makes a UI object with a rect. ReadCommon reports whichever of
  // the two keys does not fit the object.
  auto made = std::make_unique<Object>("Object", !j.contains("transform"));
  Object* o = made.get();
  if (parent) parent->AdoptChild(std::move(made));
  else root = std::move(made);
  // Set after the object is attached and before its entry is read, so that errors show its path
  // below its parents.
  current_ = o;
  ReadCommon(*o, j);
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!IsAnyOf(it.key(), {"name", "tag", "active", "rect", "transform", "components", "children"}))
      Error("unknown key '" + it.key() + "'");
  if (auto c = j.find("components"); c != j.end()) ReadComponents(*o, *c, false);
  if (auto ch = j.find("children"); ch != j.end()) ReadChildren(*o, *ch);
  current_ = outer;
  return o;
}

// Copies the template, then lays the entry's own values over the copy. If the template cannot be
// had, an empty object takes its place, and its name, rect and children are still read.
Object* ContentLoader::BuildInstance(const json& j, Object* parent, std::unique_ptr<Object>& root) {
  Object* const outer = current_;
  const json& tj = j["template"];
  const std::string path = tj.is_string() ? tj.get<std::string>() : std::string();
  std::string error;
  std::shared_ptr<Prefab> prefab;
  // A path that is not a text and an empty text both end here. A template still being built is
  // refused before Load is asked for it.
  if (path.empty()) error = "expected a template path, got " + codec::Kind(tj);
  else if (PrefabLoader::Building(path)) error = "template '" + path + "' contains itself";
  else prefab = Assets::Load<Prefab>(path, error);
  if (prefab && !prefab->Root()) {
    error = "template '" + path + "' contains itself";
    prefab.reset();
  }

  Object* o = nullptr;
  if (prefab) {
    // A root has no parent to be instantiated under, so the copy is made under a temporary object
    // and taken out again before that one is destroyed.
    Object holder("holder");
    o = Instantiate(prefab->Root(), parent ? parent : &holder);
    if (o && !parent) root = holder.TakeChild(o);
  }
  if (!o) {  // go on with an empty stand-in, so the rest of the tree still loads
    auto made = std::make_unique<Object>("Object", !j.contains("transform"));
    o = made.get();
    if (parent) parent->AdoptChild(std::move(made));
    else root = std::move(made);
  }
  current_ = o;
  ReadCommon(*o, j);
  // Held back until ReadCommon has set the name, so the error line shows the object under the name
  // its entry gives it.
  if (!error.empty()) Error(error);
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!IsAnyOf(it.key(), {"template", "name", "tag", "active", "rect", "transform", "components", "children"}))
      Error("unknown key '" + it.key() + "'");
  // Children come before components here, so that an override's "path" can also reach a child
  // added by this same entry.
  if (auto ch = j.find("children"); ch != j.end()) ReadChildren(*o, *ch);
  if (auto c = j.find("components"); c != j.end()) {
    if (prefab) ReadComponents(*o, *c, true);  // a missing template's overrides have nothing to change
  }
  current_ = outer;
  return o;
}

// Absent keys and values of the wrong kind change nothing: a fresh object keeps its defaults, an
// instance what its template gave it.
void ContentLoader::ReadCommon(Object& o, const json& j) {
  if (auto n = j.find("name"); n != j.end()) {
    if (n->is_string()) o.name = n->get<std::string>();
    else Error("name: expected a text, got " + codec::Kind(*n));
  }
  if (auto t = j.find("tag"); t != j.end()) {
    if (t->is_string()) o.tag = t->get<std::string>();
    else Error("tag: expected a text, got " + codec::Kind(*t));
  }
  if (auto a = j.find("active"); a != j.end()) {
    if (a->is_boolean()) o.SetActive(a->get<bool>());
    else Error("active: expected true or false, got " + codec::Kind(*a));
  }
  if (auto r = j.find("rect"); r != j.end()) {
    if (RectTransform* rt = o.rectTransform()) ReadRect(*rt, *r);
    else Error("an object with a \"transform\" has no \"rect\"");
  }
  if (auto t = j.find("transform"); t != j.end()) {
    if (o.rectTransform()) Error("a UI object (with a \"rect\") has no \"transform\"");
    else ReadTransform(o.transform(), *t);
  }
}

void ContentLoader::ReadRect(RectTransform& r, const json& j) {
  if (!j.is_object()) {
    Error("rect: expected an object, got " + codec::Kind(j));
    return;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const json& v = it.value();
    // Labels errors as "rect.pos" and the like. Enter keeps only the key's address, so the key
    // must live until the next Enter or Leave.
    Enter("rect", &key);
    if (key == "anchorMin") FieldCodec<Vector2>::Read(r.anchorMin, v, *this);
    else if (key == "anchorMax") FieldCodec<Vector2>::Read(r.anchorMax, v, *this);
    else if (key == "pivot") FieldCodec<Vector2>::Read(r.pivot, v, *this);
    else if (key == "pos") FieldCodec<Vector2>::Read(r.anchoredPosition, v, *this);
    else if (key == "size") FieldCodec<Vector2>::Read(r.sizeDelta, v, *this);
    else if (key == "z") FieldCodec<float>::Read(r.posZ, v, *this);
    else if (key == "scale") {
      // The setter takes a whole vector, so the present value is fetched, changed and set back.
      Vector3 s = r.localScale();
      FieldCodec<Vector3>::Read(s, v, *this);
      if (v.is_array() && v.size() == 2) s.z = 1;  // [x, y] leaves z at 1
      r.SetLocalScale(s);
    } else if (key == "rotation") {
      Vector3 e = r.localEulerAngles();
      // A plain number turns about z only: 90 on (10, 20, 0) gives (10, 20, 90).
      if (v.is_number()) e.z = v.get<float>();
      else FieldCodec<Vector3>::Read(e, v, *this);
      r.SetLocalEulerAngles(e);
    } else {
      Error("no such key (anchorMin, anchorMax, pivot, pos, size, z, scale, rotation)");
    }
  }
  Leave();
}

// Works key by key like ReadRect, but without its short forms: a rotation given as a plain number
// goes to the Vector3 codec like other values.
void ContentLoader::ReadTransform(Transform& t, const json& j) {
  if (!j.is_object()) {
    Error("transform: expected an object, got " + codec::Kind(j));
    return;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    Enter("transform", &key);
    Vector3 v;
    if (key == "position") {
      v = t.localPosition();
      FieldCodec<Vector3>::Read(v, it.value(), *this);
      t.SetLocalPosition(v);
    } else if (key == "rotation") {
      v = t.localEulerAngles();
      FieldCodec<Vector3>::Read(v, it.value(), *this);
      t.SetLocalEulerAngles(v);
    } else if (key == "scale") {
      v = t.localScale();
      FieldCodec<Vector3>::Read(v, it.value(), *this);
      t.SetLocalScale(v);
    } else {
      Error("no such key (position, rotation, scale)");
    }
  }
  Leave();
}

// Reads a component list in one of two modes. For a fresh object each entry adds a component, so
// two entries of one type give two. With overrides set, an entry changes the first component of
// its type on the target and adds one only if there is none, so two such entries change the same
// component.
void ContentLoader::ReadComponents(Object& o, const json& list, bool overrides) {
  if (!list.is_array()) {
    Error("components: expected a list, got " + codec::Kind(list));
    return;
  }
  for (const json& e : list) {
    if (!e.is_object()) {
      Error("components: expected {\"type\": NAME, ...}, got " + codec::Kind(e));
      continue;
    }
    auto tj = e.find("type");
    if (tj == e.end() || !tj->is_string()) {
      Error("a component without a \"type\"");
      continue;
    }
    const std::string& typeName = tj->get_ref<const std::string&>();
    const TypeInfo* t = TypeRegistry::Find(typeName);
    if (!t || t->kind != TypeInfo::Kind::Component || !t->create) {
      Error("no component type '" + typeName + "'");
      continue;
    }
    // An override may aim at an object inside the instance.
    Object* target = &o;
    Object* const outer = current_;
    if (auto p = e.find("path"); p != e.end()) {
      static const std::string kPath = "path";
      Enter(t->name, &kPath);
      bool malformed = false;
      if (!overrides) Error("\"path\" is only for template instances");
      else if (!p->is_string()) Error("expected a path inside this instance, got " + codec::Kind(*p));
      else if (p->get_ref<const std::string&>().empty()) target = &o;
      else if (!(target = FindPath({&o}, o.name + "/" + p->get_ref<const std::string&>(), malformed)))
        Error("no object '" + p->get_ref<const std::string&>() + "' in this instance");
      Leave();
      // Each case reported above skips the entry here, before current_ is changed.
      if (!overrides || !p->is_string() || !target) continue;
      // Errors and deferred references from this entry now belong to the inner object; the end of
      // the loop pass puts the outer one back.
      current_ = target;
    }
    Component* c = overrides ? FirstOfType(*target, *t) : nullptr;
    if (!c) {
      // Only reported: the component is still made, so its fields are checked as well.
      if (inTemplate_ && !t->clone) Error(typeName + " cannot be copied, so it cannot be part of a template");
      std::unique_ptr<Component> made = t->create();
      // Without its type, ValidateTree would pass this component over.
      made->SetType(t);
      c = target->AddComponent(std::move(made));
    }
    for (auto it = e.begin(); it != e.end(); ++it) {
      const std::string& key = it.key();
      if (key == "type" || key == "path") continue;
      Enter(t->name, &key);
      // Tested before the type's fields, so a field named "enabled" could not be reached from
      // JSON.
      if (key == "enabled") {
        if (it->is_boolean()) c->SetEnabled(it->get<bool>());
        else Error("expected true or false, got " + codec::Kind(*it));
      } else if (const FieldInfo* f = t->FindField(key)) {
        f->read(c, *it, *this);
      } else {
        Error("no such field");
      }
      Leave();
    }
    current_ = outer;
  }
}

void ContentLoader::ReadChildren(Object& o, const json& list) {
  if (!list.is_array()) {
    Error("children: expected a list, got " + codec::Kind(list));
    return;
  }
  // BuildObject needs the argument but fills it only when there is no parent, so it stays empty
  // here.
  std::unique_ptr<Object> unused;
  for (size_t i = 0; i < list.size(); ++i)
    if (IsEntry(list[i], "children[" + std::to_string(i) + "]")) BuildObject(list[i], &o, unused);
}

// Empties the reference at once, so one that is never found reads as null. The object and label
// are stored because both will have changed by the time ResolveRefs runs. target is a raw pointer,
// so the field must stay at its address until then.
void ContentLoader::DeferRef(RefBase* target, const std::string& path, const TypeInfo* type) {
  target->Reset(nullptr);
  refs_.push_back({target, path, type, current_, FieldLabel()});
}

Object* ContentLoader::FindPath(const std::vector<Object*>& roots, std::string_view path, bool& malformed) {
  malformed = false;
  Object* cur = nullptr;
  size_t start = 0;
  bool first = true;
  // With "A/B[1]" the first pass takes "A" and moves start to 2, the second takes "B[1]" and moves
  // it to 7, past the size of 6. The "<=" lets an empty path or a trailing "/" through as an empty
  // segment for SplitPathSegment to judge.
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    std::string_view name;
    int k = 0;
    if (!SplitPathSegment(path.substr(start, slash - start), name, k)) {
      malformed = true;
      return nullptr;
    }
    Object* next = nullptr;
    auto pick = [&](Object* o) {
      // k drops only on a name match, so it counts namesakes from 0: for "B[1]" the first B lowers
      // k from 1 to 0 and the second is picked.
      if (!next && !o->IsDestroyed() && o->name == name && k-- == 0) next = o;
    };
    if (first) {
      for (Object* r : roots) pick(r);
    } else {
      for (const auto& ch : cur->children()) pick(ch.get());
    }
    if (!next) return nullptr;
    cur = next;
    first = false;
    start = slash + 1;
  }
  return cur;
}

// Paths start at the name of a root of the scene or template, not at the object that holds the
// reference.
void ContentLoader::ResolveRefs(const std::vector<Object*>& roots) {
  for (const PendingRef& r : refs_) {
    bool malformed = false;
    Object* o = FindPath(roots, r.path, malformed);
    const std::string where = r.object ? r.object->Path() : std::string();
    if (!o) {
      Report(where, r.label, (malformed ? "not an object path '" : "no object '") + r.path + "'");
      continue;
    }
    // A reference without a type wants the object itself; otherwise it gets the object's first
    // component of that type.
    if (!r.type) {
      r.target->Reset(o);
      continue;
    }
    Component* c = FirstOfType(*o, *r.type);
    if (!c) {
      Report(where, r.label, "'" + r.path + "' has no " + r.type->name);
      continue;
    }
    r.target->Reset(c);
  }
  // The entries point into the finished tree, which the caller is about to own and may free.
  refs_.clear();
}

}  // namespace ds
