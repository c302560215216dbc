/*
 * Gives the content tests a small set of types whose fields cover the kinds of value that content
 * files can hold: numbers, texts, lists, nested structs, scene references, assets, records,
 * templates and events. The inline constants at the end register them while the program starts,
 * before a test runs, and do so once however many files include this header. The registered names,
 * such as TestProbe, are what the JSON files and the expected error messages use, so they must
 * change together.
 */
#pragma once
// Component, record and asset types that only the content tests know.
#include <fstream>
#include <sstream>

#include "platform/core/content_reader.h"
#include "platform/core/engine.h"

namespace ctest {

// Holds the first line of its file, put there by the loader at the end.
struct Picture : ds::Asset {
  std::string text;
};

// A record that can point at other records through next. The pointers are shared, so a chain that
// closed on itself would never be freed.
struct Item {
  std::string id;
  std::string label;
  std::shared_ptr<Picture> picture;
  std::shared_ptr<Item> next;
  ds::Ref<ds::Object> owner;  // records may not point at scene objects
};

// Can stand wherever a shared pointer to Item is asked for.
struct SpecialItem : Item {
  int bonus = 0;
};

// A second record type, unrelated to Item, so that pointing at the wrong type can be reported.
struct Level {
  int number = 0;
  std::vector<std::shared_ptr<Item>> items;
};

// Lives by value inside Probe, so its faults are placed by a longer path such as
// TestProbe.slot.label.
struct Slot : ds::ValueStruct {
  std::string label;
  ds::Ref<ds::Object> target;
};

struct Label : ds::Component {
  std::string text;
};

struct Unique : ds::Component {  // cannot be copied, so not into a template
  // The unique_ptr is what takes the copy constructor away.
  std::unique_ptr<int> p;
};

// The starting values matter: tests expect a field with a faulty value to still hold them.
struct Probe : ds::Component {
  int count = 0;
  float speed = 0;
  bool flag = false;
  std::string text;
  ds::Color color;
  ds::Vector2 offset;
  std::vector<int> values;
  ds::Ref<ds::Object> target;
  ds::Ref<Label> label;
  std::vector<ds::Ref<ds::Object>> targets;
  Slot slot;
  std::vector<Slot> slots;
  std::shared_ptr<Picture> picture;
  std::shared_ptr<ds::Prefab> prefab;
  std::shared_ptr<Item> item;
  std::vector<std::shared_ptr<Item>> items;
  std::shared_ptr<Level> level;
  ds::Event onClick;

  // What Awake saw.
  bool awakeSawTarget = false;
  // The text "(none)" tells a missing label from one whose text is empty.
  std::string awakeLabelText = "(none)";
  int pings = 0;
  // Notes what the references held when Awake ran, so a test can tell whether they were filled in
  // before that or only later.
  void Awake() override {
    awakeSawTarget = static_cast<bool>(target);
    if (label) awakeLabelText = label->text;
  }
  // Adds up rather than overwrites, so repeated calls show: Ping(2) and Ping(3) leave 5.
  void Ping(int n) { pings += n; }
};

inline const auto regSlot = ds::Register<Slot>("TestSlot", ds::TypeInfo::Kind::Struct)
                                .Field("label", &Slot::label)
                                .Field("target", &Slot::target);
inline const auto regItem = ds::Register<Item>("TestItem")
                                .Field("id", &Item::id)
                                .Field("label", &Item::label)
                                .Field("picture", &Item::picture)
                                .Field("next", &Item::next)
                                .Field("owner", &Item::owner);
// Base brings in the fields registered for Item, so only bonus is named here.
inline const auto regSpecial =
    ds::Register<SpecialItem>("TestSpecialItem").Base<Item>().Field("bonus", &SpecialItem::bonus);
inline const auto regLevel = ds::Register<Level>("TestLevel").Field("number", &Level::number).Field("items", &Level::items);
inline const auto regLabel = ds::Register<Label>("TestLabel").Field("text", &Label::text);
inline const auto regUnique = ds::Register<Unique>("TestUnique");
// Fields left out here, such as pings and awakeLabelText, are results for the tests to read and
// cannot be set from content.
inline const auto regProbe = ds::Register<Probe>("TestProbe")
                                 .Field("count", &Probe::count)
                                 .Field("speed", &Probe::speed)
                                 .Field("flag", &Probe::flag)
                                 .Field("text", &Probe::text)
                                 .Field("color", &Probe::color)
                                 .Field("offset", &Probe::offset)
                                 .Field("values", &Probe::values)
                                 .Field("target", &Probe::target)
                                 .Field("label", &Probe::label)
                                 .Field("targets", &Probe::targets)
                                 .Field("slot", &Probe::slot)
                                 .Field("slots", &Probe::slots)
                                 .Field("picture", &Probe::picture)
                                 .Field("prefab", &Probe::prefab)
                                 .Field("item", &Probe::item)
                                 .Field("items", &Probe::items)
                                 .Field("level", &Probe::level)
                                 .Field("onClick", &Probe::onClick)
                                 .Method("Ping", &Probe::Ping);

// Pictures are text files here; a missing one is the loader's error.
inline const bool regPicture = [] {
  ds::Assets::SetLoader(typeid(Picture), [](const std::string& path, std::string& error) -> std::shared_ptr<ds::Asset> {
    std::string text, why;
    // The reader's own reason is dropped for a fixed text with the path, which is what the
    // expected error lines contain.
    if (!ds::ContentReader::ReadAll(path, text, why)) {
      error = "no picture '" + path + "'";
      return nullptr;
    }
    auto p = std::make_shared<Picture>();
    // Without a line break find returns npos, and substr then keeps the whole text.
    p->text = text.substr(0, text.find('\n'));
    return p;
  });
  // The value only gives the constant something to hold; running the lambda is the point.
  return true;
}();

inline std::string Fixture(const std::string& name) { return std::string(DS_FIXTURES) + "/content/" + name; }

}  // namespace ctest
