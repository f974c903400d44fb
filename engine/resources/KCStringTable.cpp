/*
 * Loads key and text rows from spreadsheet XML and looks texts up by key. Load stores rows that
 * own the strings and an index that points into them; GetText reads the index and the wide
 * versions convert its result. An unknown key returns the caller's own pointer, valid only as long
 * as that string.
 */
#include "engine/resources/KCStringTable.h"

#include "engine/core/KelUtf8.h"

namespace {

// The value of a cell: the text of its first child element (spreadsheet XML
// keeps it in a Data element).
std::string CellValue(pugi::xml_node cell) { return cell.first_child().child_value(); }

}  // namespace

void KCStringTable::Load(pugi::xml_node row) {
    int number = 0;
    for (pugi::xml_node node = row; node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element) continue;
        auto entry = std::make_unique<KS_STRING_ROW>();
        entry->row = ++number;
        int column = 0;
        for (pugi::xml_node cell = node.first_child(); cell; cell = cell.next_sibling()) {
            ++column;
            if (column == keyColumn) entry->key = CellValue(cell);
            if (column == textColumn) entry->text = CellValue(cell);
        }
        // The row is on the heap, so the viewed key stays put when rows grows; a repeated key
        // keeps its first row.
        index_.try_emplace(entry->key, entry.get());
        rows.push_back(std::move(entry));
    }
    rowCount = static_cast<int>(rows.size());
}

const char* KCStringTable::GetText(const char* key) const {
    if (key == nullptr) return key;
    auto it = index_.find(std::string_view(key));
    return it != index_.end() ? it->second->text.c_str() : key;
}

std::wstring KCStringTable::GetTextW(const char* key) const {
    const char* text = GetText(key);
    return text != nullptr ? KEL::Utf8ToWide(text) : std::wstring();
}

std::wstring KCStringTable::GetTextW(const std::string& key) const { return GetTextW(key.c_str()); }

void KCStringTable::Clear() {
    // The index goes first because its keys view strings that rows owns.
    index_.clear();
    rows.clear();
    rowCount = 0;
}
