#pragma once
// Key/value settings. (Minimal form; the full property views follow.)
#include <map>
#include <string>

struct KCProperty {
    std::string text;
    bool isBool = false;
};

class KCPropertyMap {
public:
    virtual ~KCPropertyMap() = default;
    void SetBool(const std::string& key, bool b) { entries[key] = KCProperty{b ? "1" : "0", true}; }
    void SetString(const std::string& key, const std::string& s) { entries[key] = KCProperty{s, false}; }
    std::map<std::string, KCProperty> entries;
};
