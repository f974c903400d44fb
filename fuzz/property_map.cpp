// Property-map XML: any document loads without fault, and what a map saves
// loads back to the same texts and number views.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <pugixml.hpp>

#include "engine/core/KCPropertyMap.h"

namespace {
void Count(void* user, const std::string*, KCProperty*) { ++*static_cast<int*>(user); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pugi::xml_document doc;
    if (!doc.load_buffer(data, size)) return 0;
    int changes = 0;
    KCPropertyMap map;
    map.user = &changes;
    map.changed = &Count;
    for (pugi::xml_node node = doc.first_child(); node; node = node.next_sibling()) map.Load(node);
    map.Load(doc.document_element());  // a second load assigns and notifies

    pugi::xml_document out;
    map.Save(out.append_child("map"));
    KCPropertyMap back;
    back.Load(out.child("map"));
    if (back.entries.size() != map.entries.size()) std::abort();
    for (const auto& [key, property] : map.entries) {
        const KCProperty* reread = back.Find(key);
        if (reread == nullptr || reread->text != property.text || reread->asInt != property.asInt ||
            reread->asUnsigned != property.asUnsigned) {
            std::abort();
        }
        if (reread->owner != &back) std::abort();
    }
    KCPropertyMap copy(map);
    for (auto& entry : copy.entries) entry.second.SetString(entry.second.text);
    return 0;
}
