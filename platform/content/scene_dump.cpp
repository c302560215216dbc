/*
 * Walks the live objects from the world's roots down and builds one JSON value, which Write puts
 * on disk. ObjectTree handles one object and calls itself for the children. Objects and components
 * already marked destroyed are left out, though they may still be in the lists. Component fields
 * go through their registered write functions, so no component needs dump code of its own.
 */
#include "platform/content/scene_dump.h"

#include <fstream>

#include "platform/core/scene_manager.h"
#include "platform/core/world.h"

namespace ds {
namespace {
json V2(Vector2 v) { return json::array({v.x, v.y}); }
json V3(Vector3 v) { return json::array({v.x, v.y, v.z}); }
}  // namespace

json SceneDump::ObjectTree(const Object& o) {
  json j = json::object();
  j["name"] = o.name;
  if (!o.tag.empty()) j["tag"] = o.tag;
  j["active"] = o.activeSelf();
  if (const RectTransform* r = o.rectTransform()) {
    // Corner 2 is taken as the one opposite corner 0: corners at (100, 50) and (300, 90) give the
    // screen entry [100, 50, 200, 40].
    Vector3 c[4];
    r->GetWorldCorners(c);
    j["rect"] = {{"anchorMin", V2(r->anchorMin)},
                 {"anchorMax", V2(r->anchorMax)},
                 {"pivot", V2(r->pivot)},
                 {"pos", V2(r->anchoredPosition)},
                 {"size", V2(r->sizeDelta)},
                 {"scale", V3(r->localScale())},
                 {"rotation", r->localEulerAngles().z},
                 // where it lands on the screen: x, y of the bottom-left corner, width, height
                 {"screen", json::array({c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y})}};
  } else {
    const Transform& t = o.transform();
    j["transform"] = {
        {"position", V3(t.localPosition())}, {"rotation", V3(t.localEulerAngles())}, {"scale", V3(t.localScale())}};
  }
  json comps = json::array();
  for (const auto& c : o.components()) {
    if (c->IsDestroyed()) continue;
    json cj = json::object();
    const TypeInfo* t = c->type();
    cj["type"] = t && !t->name.empty() ? t->name : "?";
    cj["enabled"] = c->enabled();
    // Fields share one JSON object with "type" and "enabled", so a registered field with either
    // name would replace that entry.
    if (t) t->ForEachField([&](const FieldInfo& f) { cj[f.name] = f.write(c.get()); });
    comps.push_back(std::move(cj));
  }
  j["components"] = std::move(comps);
  json children = json::array();
  for (const auto& ch : o.children())
    if (!ch->IsDestroyed()) children.push_back(ObjectTree(*ch));
  j["children"] = std::move(children);
  return j;
}

json SceneDump::Tree() {
  json roots = json::array();
  for (const auto& r : World::Get().roots()) {
    if (r->IsDestroyed()) continue;
    json j = ObjectTree(*r);
    if (r->rootScene == World::kKeptScene) j["kept"] = true;
    roots.push_back(std::move(j));
  }
  return {{"scene", SceneManager::ActiveSceneName()}, {"roots", std::move(roots)}};
}

bool SceneDump::Write(const std::string& file, std::string& error) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = "cannot write '" + file + "'";
    return false;
  }
  out << Tree().dump(2) << '\n';
  // Output is buffered, so a full disk may show only at the flush; the second check catches that.
  out.flush();
  if (!out) {
    error = "cannot write '" + file + "'";
    return false;
  }
  return true;
}

}  // namespace ds
