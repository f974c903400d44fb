#pragma once
// The localized texts of one language: rows of a spreadsheet saved as XML,
// with a key in one column and the text in another. A key that is not in
// the table comes back as itself, so a missing text shows its key.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <pugixml.hpp>

struct KS_STRING_ROW {
    static constexpr const char* kNotLoaded = "Value not loaded";
    int row = 0;  // counting from 1
    std::string key = kNotLoaded;
    std::string text = kNotLoaded;
};

class KCStringTable {
public:
    std::vector<std::unique_ptr<KS_STRING_ROW>> rows;  // in document order
    int rowCount = 0;
    int keyColumn = 1;   // 1-based cell positions
    int textColumn = 2;

    // Reads the given node and its following siblings as rows (any element
    // name); cells are the children of a row, counted by position, and a
    // cell's value is the text of its first child element.
    void Load(pugi::xml_node row);
    // The text of the first row with exactly this key; the key itself when
    // there is none.
    const char* GetText(const char* key) const;
    std::wstring GetTextW(const char* key) const;
    std::wstring GetTextW(const std::string& key) const;
    void Clear();

private:
    std::unordered_map<std::string_view, const KS_STRING_ROW*> index_;  // first row per key
};
