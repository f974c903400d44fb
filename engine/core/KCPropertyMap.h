#pragma once
// Key/value settings. Every value is held in five views at once (int,
// unsigned, float, text, two-float vector) that every setter keeps consistent,
// so a value written as text reads as a number and the other way round.
#include <map>
#include <string>

#include <pugixml.hpp>

class KCPropertyMap;

struct KCProperty {
    using ChangeFn = void (*)(void* owner, KCProperty* property);

    int asInt = 0;
    unsigned asUnsigned = 0;
    float asFloat = 0.0f;
    std::string text;
    float vecX = 0.0f;
    float vecY = 0.0f;
    // The map holding the property (null when free-standing) and the function
    // told about every change but a bool one.
    void* owner = nullptr;
    ChangeFn onChange = nullptr;

    // 1/0 in every number view, text "1" or "0", vector (0, 0). Never notifies.
    void SetBool(bool b);
    // The same bits in int and unsigned, float converted, decimal text.
    void SetInt(int i);
    void SetUnsigned(unsigned u);
    // Int truncated toward zero (-2147483648 when out of range or NaN);
    // unsigned the low 32 bits of the 64-bit truncation (0 beyond the 64-bit
    // range or NaN); text with six significant digits.
    void SetFloat(float f);
    // Text s; the number views read the leading number (0 when there is
    // none); the vector reads "x y" (both 0 unless two numbers are given).
    // Null counts as empty text.
    void SetString(const char* s);
    void SetString(const std::string& s) { SetString(s.c_str()); }

private:
    // Sets the number views and the text and clears the vector.
    void SetNumber(int i, unsigned u, float f, std::string newText);
    void Notify();
};

class KCPropertyMap {
public:
    using ChangedFn = void (*)(void* user, const std::string* key, KCProperty* property);

    KCPropertyMap() = default;
    // Copies the callback, its user data and every entry; the copied entries
    // belong to (and notify through) the new map.
    KCPropertyMap(const KCPropertyMap& other);
    KCPropertyMap& operator=(const KCPropertyMap& other);
    virtual ~KCPropertyMap() = default;

    // Insert or assign. A new key is inserted silently; assigning an existing
    // key notifies `changed` (except SetBool).
    void SetBool(const std::string& key, bool b);
    void SetString(const std::string& key, const char* s);
    void SetString(const std::string& key, const std::string& s);
    void SetInt(const std::string& key, int i);
    void SetUnsigned(const std::string& key, unsigned u);
    void SetFloat(const std::string& key, float f);

    // The property under the key, or null. Reading never converts: callers
    // pick the view they need and their own default for a missing key.
    KCProperty* Find(const std::string& key);
    const KCProperty* Find(const std::string& key) const;

    // Calls `changed` with the key of the entry that is `property` (by
    // address); nothing when `changed` is null or no entry matches.
    void NotifyChange(KCProperty* property);

    // Reads every child element of `parent`: attribute "key" and attribute
    // "value" (empty when missing); "true" and "false" become bools, any
    // other value text. Entries not in the XML stay.
    void Load(pugi::xml_node parent);
    // Appends one "param" child with "key" and "value" (the text view) per
    // entry, in key order.
    void Save(pugi::xml_node parent) const;

    std::map<std::string, KCProperty> entries;
    void* user = nullptr;
    ChangedFn changed = nullptr;

private:
    static void OnPropertyChange(void* owner, KCProperty* property);
    template <typename Setter>
    void Set(const std::string& key, Setter setter);
    void Adopt(KCProperty& property);
};
