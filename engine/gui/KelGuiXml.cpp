/*
 * Turns XML elements into widget trees through a table of loaders keyed by element name.
 * CreateGuiObject finds the loader for a node; a loader such as LoadGuiWLabel makes the widget and
 * calls ReadGuiObjectCommon, which calls CreateGuiObject again for the children under CONTEXT, so
 * control recurses down the tree. The table is shared between threads under one lock, while the
 * nesting depth is counted per thread.
 */
#include "engine/gui/KelGuiXml.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <strings.h>
#include <utility>
#include <vector>

#include "engine/core/KS_CALLBACK.h"
#include "engine/core/KelText.h"
#include "engine/core/KelUtf8.h"
#include "engine/gui/KC_GUI_OBJECT.h"
#include "engine/gui/KC_GUI_WLABEL.h"
#include "engine/resources/KCStringTable.h"

namespace KEL {

namespace {

struct LoaderEntry {
    std::string element;
    KS_GUI_LOADER loader;
};

std::mutex& RegistryLock() {
    static std::mutex lock;
    return lock;
}

// A local static is built on first use, so loaders can register during static initialisation of
// other files. Callers hold RegistryLock while they use the list.
std::vector<LoaderEntry>& Registry() {
    static std::vector<LoaderEntry> entries;
    return entries;
}

// How deep the factory is nested on this thread (trees load on the loader
// thread as well as the main one).
thread_local int t_nesting = 0;

// The destructor undoes the count on every way out of the factory, exceptions included; copying is
// disabled because a copy would decrement without having incremented.
struct NestingLevel {
    NestingLevel() { ++t_nesting; }
    ~NestingLevel() { --t_nesting; }
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;
};

// A child's text as an integer pair; fewer than two numbers give (0, 0).
void ReadPair(const pugi::xml_node& node, const char* child, int pair[2]) {
    pair[0] = 0;
    pair[1] = 0;
    ParseIntPair(pair, node.child(child).text().get());
}

}  // namespace

bool RegisterGuiLoader(const std::string& element, KS_GUI_LOADER loader) {
    if (element.empty() || loader == nullptr) return false;
    std::lock_guard<std::mutex> hold(RegistryLock());
    // Replacing in place keeps one entry per name, so the order of the list never decides which
    // loader is found.
    for (LoaderEntry& entry : Registry()) {
        if (strcasecmp(entry.element.c_str(), element.c_str()) == 0) {
            entry.loader = loader;
            return true;
        }
    }
    Registry().push_back({element, loader});
    return true;
}

KS_GUI_LOADER FindGuiLoader(const char* element) {
    if (element == nullptr) return nullptr;
    static std::once_flag standardKinds;
    // This must run before the lock is taken: RegisterGuiLoaders locks the same non-recursive
    // mutex through RegisterGuiLoader and would deadlock.
    std::call_once(standardKinds, [] { RegisterGuiLoaders(); });
    std::lock_guard<std::mutex> hold(RegistryLock());
    for (const LoaderEntry& entry : Registry()) {
        if (strcasecmp(entry.element.c_str(), element) == 0) return entry.loader;
    }
    return nullptr;
}

KC_GUI_OBJECT* CreateGuiObject(const pugi::xml_node& node) {
    if (node.type() != pugi::node_element) return nullptr;
    KS_GUI_LOADER loader = FindGuiLoader(node.name());
    if (loader == nullptr) return nullptr;
    // Bounds the recursion so a very deep document cannot exhaust the stack. The element is
    // dropped with everything below it, while its siblings still load.
    if (t_nesting >= kGuiMaxNesting) {
        std::fprintf(stderr, "gui: \"%s\" nested deeper than %d levels; skipped\n", node.name(), kGuiMaxNesting);
        return nullptr;
    }
    NestingLevel level;
    return loader(node);
}

int GuiInt(const pugi::xml_node& node, const char* key) {
    // A missing attribute reads as an empty string and gives 0; "12px" gives 12.
    return static_cast<int>(std::strtol(node.attribute(key).value(), nullptr, 10));
}

unsigned GuiUnsigned(const pugi::xml_node& node, const char* key) {
    return static_cast<unsigned>(std::strtoul(node.attribute(key).value(), nullptr, 10));
}

float GuiFloat(const pugi::xml_node& node, const char* key) {
    return static_cast<float>(std::atof(node.attribute(key).value()));
}

bool GuiFlag(const pugi::xml_node& node, const char* key, bool absent) {
    const pugi::xml_attribute a = node.attribute(key);
    return a ? ParseFlag(a.value()) : absent;
}

bool HasGuiKeys(const pugi::xml_node& node, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        // Only presence counts: an attribute with an empty value passes.
        if (!node.attribute(key)) return false;
    }
    return true;
}

void ReadGuiObjectCommon(KC_GUI_OBJECT* widget, const pugi::xml_node& node) {
    if (widget == nullptr) return;
    if (const pugi::xml_attribute a = node.attribute("ENABLE")) widget->SetEnabled(ParseFlag(a.value()));
    if (const pugi::xml_attribute a = node.attribute("VISIBLE")) widget->SetVisible(ParseFlag(a.value()));
    // TRANSFORM is applied before SIZE and POSITION, so a POSITION element has the last word on
    // the position.
    if (const pugi::xml_node t = node.child("TRANSFORM")) widget->transform->ParseText(t.text().get());
    if (node.child("SIZE")) {
        int size[2];
        ReadPair(node, "SIZE", size);
        widget->SetSize(size[0], size[1]);
    }
    if (node.child("POSITION")) {
        int position[2];
        ReadPair(node, "POSITION", position);
        widget->SetPosition(static_cast<float>(position[0]), static_cast<float>(position[1]), 0.0f);
    }
    if (const pugi::xml_node context = node.child("CONTEXT")) {
        for (pugi::xml_node element = context.first_child(); element; element = element.next_sibling()) {
            // Comments, unknown elements and refused ones come back as null and are still passed
            // on, so Attach has to accept null.
            widget->Attach(CreateGuiObject(element));
        }
    }
}

KS_CALLBACK* ReadGuiScript(const pugi::xml_node& node, const char* event, bool acceptEmpty, void* user) {
    KS_CALLBACK* record = nullptr;
    for (pugi::xml_node entry = node.child("SCRIPTS").first_child(); entry; entry = entry.next_sibling()) {
        if (entry.type() != pugi::node_element) continue;
        // Event names are compared with case, unlike element names.
        if (std::string(entry.attribute("EVENT").value()) != event) continue;
        const char* script = entry.text().get();
        if (!acceptEmpty && script[0] == '\0') continue;
        // The last matching entry wins, so the record of an earlier one is freed. An empty script
        // skipped above does not displace it. The caller owns the result, which is null when
        // nothing matched.
        delete record;
        record = new KS_CALLBACK;
        record->name = script;
        record->user = user;
    }
    return record;
}

void LocalizeGuiLabels(KC_GUI_OBJECT* widget, KCStringTable* table) {
    if (widget == nullptr || table == nullptr) return;
    // The cast below relies on this tag, which the KC_GUI_WLABEL constructor sets.
    if (widget->type == GUI_TYPE_WLABEL) {
        auto* label = static_cast<KC_GUI_WLABEL*>(widget);
        // The current text is the lookup key, so after a translation a second pass looks up the
        // translated text, not the original key.
        const std::string key = WideToUtf8(label->text);
        const char* localized = table->GetText(key.c_str());
        if (localized != nullptr) {
            std::wstring text = Utf8ToWide(localized);
            if (text != label->text) label->SetTextWide(std::move(text));
        }
    }
    for (KC_GUI_OBJECT* child : widget->children) LocalizeGuiLabels(child, table);
}

}  // namespace KEL
