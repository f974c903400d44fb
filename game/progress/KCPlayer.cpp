/*
 * Moves a player profile between memory, XML and a binary stream. Load reads the attributes, items
 * and progress maps, then KeepProfileInRange corrects volumes and progress as the last step. Read
 * and Write cover name, volumes, flags and items, but not the level and pack progress, which
 * travels in the XML alone. KCPackManager fills those two maps through SetPackProgress and
 * SetLevelProgress, so its SaveProgress has to run before Save for new results to reach the XML.
 */
#include "game/progress/KCPlayer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale>
#include <sstream>

#include "engine/core/KelText.h"
#include "engine/core/KelUtf8.h"

namespace KEL {

const char* ProfileBoolText(bool value) { return value ? "true" : "false"; }

std::string ProfileNumberText(double value) {
    char text[64];
    // %g keeps six significant digits: 0.5 becomes "0.5" and 0.12345678 becomes "0.123457".
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

float ProfileFloat(pugi::xml_attribute attribute) {
    float value = 0.0f;
    ParseFloat(&value, attribute.value());
    return value;
}

int ProfileInt(pugi::xml_attribute attribute) { return StringToInt(attribute.value()); }

namespace {

// The leading number of the text, in the C locale; NaN when there is none.
double LeadingNumber(const std::string& text) {
    std::istringstream in(text);
    // The classic locale keeps the point as the decimal sign, whatever the global locale is.
    in.imbue(std::locale::classic());
    double value = 0.0;
    if (in >> value) return value;
    // The stream refuses what does not fit a double ("1e400"): strtod says
    // which way it went.
    const char* begin = text.c_str();
    char* end = nullptr;
    // "1e400" comes back as infinity, which the callers can test; text without a number leaves end
    // at begin and gives NaN.
    const double far = std::strtod(begin, &end);
    return end != begin ? far : std::nan("");
}

}  // namespace

int ProfileCount(const std::string& text) {
    const double value = LeadingNumber(text);
    if (std::isnan(value) || value <= 0.0) return 0;
    // Converting a double that does not fit an int is undefined, so the cap comes before the cast.
    // "12.7" gives 12, "-3" gives 0 and "1e400" the largest int.
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

bool ProfileSecondsValid(const std::string& text) {
    const double value = LeadingNumber(text);
    // The limit is that of a float, so a finite double such as 1e39 is refused as well.
    return std::isfinite(value) && value >= 0.0 && value <= static_cast<double>(std::numeric_limits<float>::max());
}

}  // namespace KEL

namespace {

// Children of `parent`, each a name and a property map, into `out`; a name
// already present keeps its first entry.
void LoadProgress(pugi::xml_node parent, std::map<std::string, KCPropertyMap>& out) {
    for (pugi::xml_node child : parent.children()) {
        if (child.type() != pugi::node_element) continue;
        std::string key = child.attribute("name").value();
        if (out.count(key) != 0) continue;
        out[key].Load(child);
    }
}

void SaveProgress(pugi::xml_node player, const char* listName, const char* itemName,
                  const std::map<std::string, KCPropertyMap>& progress) {
    // Load treats an absent list like an empty one, so none is written.
    if (progress.empty()) return;
    pugi::xml_node list = player.append_child(listName);
    for (const auto& [key, map] : progress) {
        pugi::xml_node entry = list.append_child(itemName);
        entry.append_attribute("name").set_value(key.c_str());
        map.Save(entry);
    }
}

}  // namespace

void KCPlayer::Load(pugi::xml_node player) {
    name = KEL::Utf8ToWide(player.attribute("name").value());
    sound_volume = KEL::ProfileFloat(player.attribute("sound_volume"));
    music_volume = KEL::ProfileFloat(player.attribute("music_volume"));
    passed_tutorial = KEL::ParseFlag(player.attribute("passed_tutorial").value());
    game_cursor = KEL::ParseFlag(player.attribute("game_cursor").value());

    // From the first "item" on, every later sibling counts, whatever its name.
    for (pugi::xml_node item = player.child("playeritems").child("item"); item; item = item.next_sibling()) {
        if (item.type() != pugi::node_element) continue;
        // A repeated item name takes the last count, whereas LoadProgress keeps the first entry.
        items[item.attribute("name").value()] = KEL::ProfileInt(item.attribute("count"));
    }
    LoadProgress(player.child("levels"), levels);
    LoadProgress(player.child("packs"), packs);
    KeepProfileInRange();
}

namespace {

// NaN needs its own case, since clamp's comparisons with it are false and would let it through.
float VolumeInRange(float volume) { return std::isnan(volume) ? 1.0f : std::clamp(volume, 0.0f, 1.0f); }

}  // namespace

void KCPlayer::KeepProgressInRange(KCPropertyMap& progress) {
    if (KCProperty* stars = progress.Find("stars")) {
        const int value = std::min(KEL::ProfileCount(stars->text), 3);
        // The text is compared too, so that number and text agree: "02" is rewritten as "2" and
        // "5" as "3". An absent key stays absent, and KCPackManager::RestoreProgress supplies its
        // default.
        if (value != stars->asInt || std::to_string(value) != stars->text) stars->SetInt(value);
    }
    if (KCProperty* score = progress.Find("score")) {
        const int value = KEL::ProfileCount(score->text);
        if (value != score->asInt || std::to_string(value) != score->text) score->SetInt(value);
    }
    if (KCProperty* time = progress.Find("time")) {
        if (!KEL::ProfileSecondsValid(time->text)) time->SetFloat(9999.0f);
    }
}

void KCPlayer::KeepProfileInRange() {
    sound_volume = VolumeInRange(sound_volume);
    music_volume = VolumeInRange(music_volume);
    for (auto& [key, progress] : levels) KeepProgressInRange(progress);
    for (auto& [key, progress] : packs) KeepProgressInRange(progress);
}

void KCPlayer::Save(pugi::xml_node player) const {
    // append_attribute does not look for an existing attribute, so the node must be new; a second
    // Save into it would double them.
    player.append_attribute("name").set_value(GetNameUtf8().c_str());
    player.append_attribute("sound_volume").set_value(KEL::ProfileNumberText(sound_volume).c_str());
    player.append_attribute("music_volume").set_value(KEL::ProfileNumberText(music_volume).c_str());
    player.append_attribute("passed_tutorial").set_value(KEL::ProfileBoolText(passed_tutorial));
    player.append_attribute("game_cursor").set_value(KEL::ProfileBoolText(game_cursor));

    pugi::xml_node list = player.append_child("playeritems");
    for (const auto& [key, count] : items) {
        pugi::xml_node item = list.append_child("item");
        item.append_attribute("name").set_value(key.c_str());
        item.append_attribute("count").set_value(KEL::IntToString(count).c_str());
    }
    SaveProgress(player, "levels", "level", levels);
    SaveProgress(player, "packs", "pack", packs);
}

bool KCPlayer::Read(KCBinaryReader& in) {
    std::string nameUtf8;
    in.ReadString(nameUtf8);
    in.Read(sound_volume);
    in.Read(music_volume);
    in.ReadBool(passed_tutorial);
    in.ReadBool(game_cursor);
    const bool whole = in.ReadCounted([&] {
        std::string key;
        std::int32_t value = 0;
        if (in.ReadString(key) && in.Read(value)) items[key] = value;
    });
    // On failure the name stays as it was, but volumes, flags and items may already hold values
    // from the stream.
    if (!whole) return false;
    name = KEL::Utf8ToWide(nameUtf8);
    return true;
}

void KCPlayer::Write(KCBinaryWriter& out) const {
    out.WriteString(GetNameUtf8());
    out.Write(sound_volume);
    out.Write(music_volume);
    out.WriteBool(passed_tutorial);
    out.WriteBool(game_cursor);
    // Fixed at 32 bits, as the width of size_t differs between platforms. The order of the fields
    // here has to match Read.
    out.Write(static_cast<std::uint32_t>(items.size()));
    for (const auto& [key, count] : items) {
        out.WriteString(key);
        out.Write(count);
    }
}

std::uint64_t KCPlayerSerial::Next() {
    static std::atomic<std::uint64_t> last{0};
    // The increment is atomic, so threads calling at once get different numbers; the first is 1.
    return ++last;
}

std::string KCPlayer::GetNameUtf8() const { return KEL::WideToUtf8(name); }

int KCPlayer::GetItemCount(const std::string& item) const {
    auto found = items.find(item);
    return found != items.end() ? found->second : 0;
}

// Replaces the whole entry: keys that the new map lacks are gone from the profile.
void KCPlayer::SetPackProgress(const std::string& pack, const KCPropertyMap& progress) { packs[pack] = progress; }

void KCPlayer::SetLevelProgress(const std::string& level, const KCPropertyMap& progress) { levels[level] = progress; }
