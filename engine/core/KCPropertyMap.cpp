/*
 * Turns an assigned value into all views of a property and reports changes of existing entries to
 * the map's callback. The map's setters go through Set, which runs the property's own setter;
 * except for bools, that ends in Notify, which leads through OnPropertyChange to NotifyChange,
 * where the key is found. Each stored property points back to its map, so a copied map has to
 * adopt its entries again. Load feeds XML attributes into the same setters, and Save writes the
 * text views back.
 */
#include "engine/core/KCPropertyMap.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "engine/core/KelText.h"

namespace {

// Truncation toward zero as the x86 conversion instructions give it: values
// that do not fit yield the "integer indefinite" (the minimum of the type).
int TruncateToInt(float f) {
    // 2147483648.0f is 2^31, one past the largest int, so it is rejected, while -2^31 still fits.
    // The test must precede the cast, since converting a float that does not fit is undefined
    // behaviour.
    if (std::isnan(f) || f >= 2147483648.0f || f < -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(f);
}

unsigned TruncateToUnsigned(float f) {
    if (std::isnan(f) || f >= 9223372036854775808.0f || f < -9223372036854775808.0f) return 0;
    // The detour through 64 bits makes negative values wrap: -1.5 becomes -1 and then 4294967295.
    return static_cast<unsigned>(static_cast<std::uint64_t>(static_cast<std::int64_t>(f)));
}

}  // namespace

void KCProperty::SetNumber(int i, unsigned u, float f, std::string newText) {
    asInt = i;
    asUnsigned = u;
    asFloat = f;
    text = std::move(newText);
    vecX = 0.0f;
    vecY = 0.0f;
}

void KCProperty::Notify() {
    if (onChange != nullptr) onChange(owner, this);
}

void KCProperty::SetBool(bool b) { SetNumber(b ? 1 : 0, b ? 1u : 0u, b ? 1.0f : 0.0f, KEL::BoolToString(b)); }

void KCProperty::SetInt(int i) {
    SetNumber(i, static_cast<unsigned>(i), static_cast<float>(i), KEL::IntToString(i));
    Notify();
}

void KCProperty::SetUnsigned(unsigned u) {
    SetNumber(static_cast<int>(u), u, static_cast<float>(u), KEL::UnsignedToString(u));
    Notify();
}

void KCProperty::SetFloat(float f) {
    SetNumber(TruncateToInt(f), TruncateToUnsigned(f), f, KEL::FloatToString(f));
    Notify();
}

void KCProperty::SetString(const char* s) {
    text = s != nullptr ? s : "";
    // Every view is reset before its parse, so nothing of the previous value survives in a text
    // that is not a number. "3 4" gives the vector (3, 4) and 3 in the number views.
    KS_VECTOR2 v{0.0f, 0.0f};
    KEL::ParseVector2(&v, text.c_str());
    vecX = v.x;
    vecY = v.y;
    asInt = 0;
    KEL::ParseInt(&asInt, text);
    asUnsigned = 0;
    KEL::ParseUnsigned(&asUnsigned, text);
    asFloat = 0.0f;
    KEL::ParseFloat(&asFloat, text);
    Notify();
}

KCPropertyMap::KCPropertyMap(const KCPropertyMap& other)
    : entries(other.entries), user(other.user), changed(other.changed) {
    // The copied entries still carry the source map's address as owner; without this step,
    // changing one would notify through the source map.
    for (auto& entry : entries) Adopt(entry.second);
}

KCPropertyMap& KCPropertyMap::operator=(const KCPropertyMap& other) {
    if (this != &other) {
        user = other.user;
        changed = other.changed;
        entries = other.entries;
    }
    for (auto& entry : entries) Adopt(entry.second);
    return *this;
}

void KCPropertyMap::Adopt(KCProperty& property) {
    property.owner = this;
    property.onChange = &KCPropertyMap::OnPropertyChange;
}

void KCPropertyMap::OnPropertyChange(void* owner, KCProperty* property) {
    if (owner != nullptr) static_cast<KCPropertyMap*>(owner)->NotifyChange(property);
}

template <typename Setter>
void KCPropertyMap::Set(const std::string& key, Setter setter) {
    auto found = entries.find(key);
    if (found != entries.end()) {
        setter(found->second);  // notifies through the owner
        return;
    }
    KCProperty property;
    setter(property);  // not yet owned: no notification
    // The element inside the map is adopted, not the local one. NotifyChange compares addresses,
    // which std::map keeps stable while other entries come and go.
    Adopt(entries.emplace(key, std::move(property)).first->second);
}

void KCPropertyMap::SetBool(const std::string& key, bool b) {
    Set(key, [b](KCProperty& p) { p.SetBool(b); });
}

void KCPropertyMap::SetString(const std::string& key, const char* s) {
    Set(key, [s](KCProperty& p) { p.SetString(s); });
}

void KCPropertyMap::SetString(const std::string& key, const std::string& s) { SetString(key, s.c_str()); }

void KCPropertyMap::SetInt(const std::string& key, int i) {
    Set(key, [i](KCProperty& p) { p.SetInt(i); });
}

void KCPropertyMap::SetUnsigned(const std::string& key, unsigned u) {
    Set(key, [u](KCProperty& p) { p.SetUnsigned(u); });
}

void KCPropertyMap::SetFloat(const std::string& key, float f) {
    Set(key, [f](KCProperty& p) { p.SetFloat(f); });
}

KCProperty* KCPropertyMap::Find(const std::string& key) {
    auto found = entries.find(key);
    return found != entries.end() ? &found->second : nullptr;
}

const KCProperty* KCPropertyMap::Find(const std::string& key) const {
    auto found = entries.find(key);
    return found != entries.end() ? &found->second : nullptr;
}

void KCPropertyMap::NotifyChange(KCProperty* property) {
    if (changed == nullptr) return;
    // A property does not store its key, so the map is searched by address, at a cost that grows
    // with the number of entries.
    for (auto& entry : entries) {
        if (&entry.second == property) {
            changed(user, &entry.first, property);
            // Leaving right after the call means the loop does not touch its iterator again, even
            // if the callback erased the entry.
            return;
        }
    }
}

void KCPropertyMap::Load(pugi::xml_node parent) {
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
        // Comments and text between the elements are not entries.
        if (child.type() != pugi::node_element) continue;
        const std::string key = child.attribute("key").value();
        const char* value = child.attribute("value").value();
        const std::string text = value;
        // Only these exact spellings become bools; "True" stays text and reads as 0. A bool's text
        // view is "1" or "0", so "true" is saved as "1" and loaded next time as text whose int
        // view is 1.
        if (text == "true") {
            SetBool(key, true);
        } else if (text == "false") {
            SetBool(key, false);
        } else {
            SetString(key, value);
        }
    }
}

void KCPropertyMap::Save(pugi::xml_node parent) const {
    if (!parent) return;
    for (const auto& entry : entries) {
        pugi::xml_node param = parent.append_child("param");
        param.append_attribute("key").set_value(entry.first.c_str());
        param.append_attribute("value").set_value(entry.second.text.c_str());
    }
}
