#pragma once
// Widget trees from XML: the factory that turns an element into a widget
// through the loader registered for its name, the keys every widget accepts,
// the "SCRIPTS" hooks and the localization of label texts.
//
// Each widget kind has its own loader in its own file pair and registers it
// by element name with RegisterGuiLoader; RegisterGuiLoaders (one line per
// kind) is called by the factory before its first use, so every kind linked
// into the engine is known without a central switch and a static-library
// link cannot drop a kind. Registration is idempotent.
#include <string>

#include <pugixml.hpp>

class KCStringTable;
struct KS_CALLBACK;

namespace KEL {

class KC_GUI_OBJECT;

// Builds a widget from its element, or null when the element is rejected.
using KS_GUI_LOADER = KC_GUI_OBJECT* (*)(const pugi::xml_node& node);

// Widgets nested deeper than this in "CONTEXT" elements are skipped (logged).
constexpr int kGuiMaxNesting = 64;

// Registers the loader of an element name (compared without regard to
// case). Registering the same pair again changes nothing; a different loader
// for a known name replaces it. False for an empty name or a null loader.
bool RegisterGuiLoader(const std::string& element, KS_GUI_LOADER loader);
// The loader registered for the element name; null when none.
KS_GUI_LOADER FindGuiLoader(const char* element);
// Registers the loaders of every engine widget kind (once per call, harmless
// to repeat).
void RegisterGuiLoaders();

// The factory: the element's loader, or null for an unknown name, a rejected
// element or nesting deeper than kGuiMaxNesting.
KC_GUI_OBJECT* CreateGuiObject(const pugi::xml_node& node);

// The keys of every widget, in this order: "ENABLE", "VISIBLE", "TRANSFORM",
// "SIZE", "POSITION", "CONTEXT" (whose child elements go through the factory
// and are attached to the widget).
void ReadGuiObjectCommon(KC_GUI_OBJECT* widget, const pugi::xml_node& node);

// Attribute readers of widget XML: an absent or unparsable number reads 0;
// a flag is true when its first character is '1', 'T', 't', 'Y' or 'y'.
int GuiInt(const pugi::xml_node& node, const char* key);
unsigned GuiUnsigned(const pugi::xml_node& node, const char* key);
float GuiFloat(const pugi::xml_node& node, const char* key);
bool GuiFlag(const pugi::xml_node& node, const char* key, bool absent);
// True when the element has every named attribute.
bool HasGuiKeys(const pugi::xml_node& node, std::initializer_list<const char*> keys);

// The "SCRIPTS" child's last entry whose "EVENT" equals the event (exact
// case) as a new callback record: no function, the script text as its name,
// the user data given. Entries with an empty text count only when
// acceptEmpty. Null when there is none.
KS_CALLBACK* ReadGuiScript(const pugi::xml_node& node, const char* event, bool acceptEmpty, void* user);

// Replaces the text of every label in the subtree (pre-order) by its
// localized text, the current text being the key. Nothing without a widget
// or a table.
void LocalizeGuiLabels(KC_GUI_OBJECT* widget, KCStringTable* table);

}  // namespace KEL
