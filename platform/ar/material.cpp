/*
 * Builds a Material from a JSON file and registers that loader with Assets during static
 * initialisation. Any unknown key or bad value fails the whole load with a message naming the
 * file, so a half-read material is never returned.
 */
#include "platform/ar/material.h"

#include <nlohmann/json.hpp>

#include "platform/core/content_reader.h"
#include "platform/core/registry.h"

namespace ds {
namespace {

std::shared_ptr<Asset> LoadMaterial(const std::string& path, std::string& error) {
  std::string text, why;
  if (!ContentReader::ReadAll(path, text, why)) {
    error = "no material file '" + ContentReader::Shown(path) + "'";
    return nullptr;
  }
  // Parses without exceptions and allows comments; broken JSON yields a discarded value, which the
  // object check below rejects.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false, true);
  if (!j.is_object()) {
    error = path + ": a material is a JSON object";
    return nullptr;
  }
  auto m = std::make_shared<Material>();
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    if (k == "picture") {
      if (it->is_null()) continue;
      if (!it->is_string()) {
        error = path + ": picture: expected a file path";
        return nullptr;
      }
      m->picture = Assets::Load<Sprite>(it->get<std::string>(), error);
      if (!m->picture) {
        error = path + ": picture: " + error;
        return nullptr;
      }
    } else if (k == "color") {
      // Keys are visited in sorted order, so "alpha" is applied before "color". With "#ffffff" and
      // 0.35, the seven-character colour gets the saved 0.35 back; a longer string or an array
      // replaces it.
      const float a = m->color.a;
      if (!codec::ReadColor(*it, m->color)) {
        error = path + ": color: expected \"#rrggbb[aa]\" or [r, g, b, a]";
        return nullptr;
      }
      if (it->is_string() && it->get<std::string>().size() == 7) m->color.a = a;
    } else if (k == "alpha") {
      if (!it->is_number() || it->get<float>() < 0 || it->get<float>() > 1) {
        error = path + ": alpha: expected a number from 0 to 1";
        return nullptr;
      }
      m->color.a = it->get<float>();
    } else {
      error = path + ": no field '" + k + "' in a material";
      return nullptr;
    }
  }
  return m;
}

const bool registered = [] {
  Assets::SetLoader(typeid(Material), LoadMaterial);
  return true;
}();

}  // namespace
}  // namespace ds
