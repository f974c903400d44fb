// The store document from untrusted bytes: any document loads without fault
// (deep nesting included), and every item found for a name and a count bears
// that name and is endless or gives more than the count.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <pugixml.hpp>

#include "game/progress/KCStoreItem.h"

namespace {

void CheckTiers(const KCStoreItemList& list, const KCStoreItem& item) {
    const std::string name = item.GetText("name");
    for (int count : {-1, 0, 1, 3, 5, 7, item.GetValue() - 1, item.GetValue(), 1 << 30}) {
        const KCStoreItem* found = list.FindItem(name, count);
        if (found == nullptr) continue;
        if (found->GetText("name") != name) std::abort();
        if (!found->IsEndless() && !(count < found->GetValue())) std::abort();
    }
    for (const auto& child : item.children) CheckTiers(list, *child);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pugi::xml_document doc;
    if (!doc.load_buffer(data, size)) return 0;
    KCStoreItemList list;
    if (!list.Load(doc.document_element())) return 0;
    for (const auto& item : list.items) CheckTiers(list, *item);
    for (const char* name : {"life", "error", "life_refill", "refill_hint", ""}) list.FindItem(name, 0);
    list.Clear();
    return 0;
}
