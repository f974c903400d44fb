// Fuzzes the string-table loader on spreadsheet XML.
#include <pugixml.hpp>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/resources/KCStringTable.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    pugi::xml_document doc;
    if (!doc.load_buffer(data, size)) return 0;
    // With no Row at any depth, the loader gets the document's first node instead.
    pugi::xml_node first = doc.find_node([](pugi::xml_node n) { return std::strcmp(n.name(), "Row") == 0; });
    if (!first) first = doc.first_child();
    KCStringTable table;
    // The first byte also picks the key column, 1 to 3: '<' (60) gives 1, a newline (10) gives 2,
    // the same as the text column.
    table.keyColumn = size > 0 ? 1 + data[0] % 3 : 1;
    table.textColumn = 2;
    table.Load(first);
    for (const auto& row : table.rows) {
        const char* text = table.GetText(row->key.c_str());
        if (text == nullptr) std::abort();
        table.GetTextW(row->key);
    }
    std::string missing = "no such key";
    // Compares pointers, not text: an empty table must hand back the caller's own key. Loaded rows
    // might contain this key.
    if (table.GetText(missing.c_str()) != missing.c_str() && table.rows.empty()) std::abort();
    table.Clear();
    return 0;
}
