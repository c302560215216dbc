#pragma once
// Part of `--check-content`: every character of every content text (the
// strings of the JSON files, the lines of texts/*.txt) must have a glyph in
// the app's fonts (font_files.h), else it would draw as a box. Each missing
// character is reported once per text with its file and place:
//   content/scenes/Main.json: Canvas/Title: Text.text: no glyph for U+4E00 '一'
//   content/texts/Names.txt: line 3: no glyph for U+4E00 '一'
// A font that cannot be read is reported instead, and no text is checked.
// A folder without fonts/ (a test's few scenes and records) is not checked.
namespace ds {

// Checks the current content folder (Assets::ContentRoot()); faults go to ContentErrors.
void CheckGlyphs();

}  // namespace ds
