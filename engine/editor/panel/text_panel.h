#pragma once
// The rules behind the side panel's section for a text: the fields it edits
// with their ranges, the values a text shows before they were ever set, the
// background box and shadow filling in when switched on, and stepping
// through the switched-on type faces.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/editor/panel/page_panel.h"
#include "engine/model/zine.h"

namespace qf::editor::panel {

// What kind of value a text field holds.
enum class TextKind { Number, Flag, Colour, Text, Font, Weight };

struct TextField {
  const char* key;
  TextKind kind;
  SliderRange range;  // Number only, in stored units (opacity 0 … 1)
};

// Every field of the section, in the order it shows them.
const std::vector<TextField>& textFields();
const TextField* findTextField(std::string_view key);

// A new text's shadow, and what an older text without them shows.
inline constexpr const char* kShadowColour = "#000000";
inline constexpr double kShadowOpacity = 0.5, kShadowAngle = 120, kShadowDistance = 1.5, kShadowFeather = 2;

// The background box's colour for a text colour: dark on light text, else white.
std::string boxColourFor(std::string_view textColour);

// Gives the box (`bg`) or the shadow (`on`) every value it lacks; values
// already there stay.
void fillBox(model::Text& t);
void fillShadow(model::Text& t);

// What a new text takes besides its place and face: the translated "Hello",
// `colour` (the ink for its page), and the shadow's values, switched off.
void newTextLook(model::Text& t, std::string colour);

// Sets one field. Numbers are clamped to their range; a colour must be
// #RRGGBB, a weight one of fontWeights(), a face not empty. Switching the box
// or the shadow on fills what it lacks. Throws qf::Error, leaving `t` alone,
// for an unknown field or a value of the wrong kind.
void setTextField(model::Text& t, std::string_view key, const nlohmann::json& value);

// Every field with the value it has in force (defaults for those not set).
nlohmann::json textValues(const model::Text& t);

// The first line of the text, at most 28 characters.
std::string textHeaderLine(std::string_view text);

// `stepFont`: the face before (dir < 0) or after (dir > 0) `current` among
// `faces`, wrapping round; a face not among them counts as before the first.
// Empty when there are no faces.
std::string stepFont(const std::string& current, const std::vector<std::string>& faces, int dir);

}  // namespace qf::editor::panel
