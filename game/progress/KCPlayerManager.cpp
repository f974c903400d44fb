/*
 * Holds the profiles in a vector that owns them, with `current` as a bare pointer to one of them,
 * and moves the list to and from an XML file. Loading parses the text into gcPlayer objects, frees
 * each name of clashes and passes each object to AddPlayer, which selects the first. Saving builds
 * the whole text in memory before the atomic write. Load has to come before Save, and the flags it
 * sets decide whether Save may replace the file.
 */
#include "game/progress/KCPlayerManager.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/core/KelUtf8.h"
#include "engine/platform/KelAtomicFile.h"
#include "game/progress/gcPlayer.h"

namespace {

// pugixml hands over the output in pieces as its buffer fills, so every call appends to the text.
struct StringWriter final : pugi::xml_writer {
    std::string text;
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

std::string Refuse(const std::string& reason) {
    std::fprintf(stderr, "Kelvane: players not saved: %s\n", reason.c_str());
    return reason;
}

}  // namespace

KCPlayer* KCPlayerManager::FindPlayer(const std::wstring& name) const {
    for (const auto& player : players) {
        if (player->name == name) return player.get();
    }
    return nullptr;
}

bool KCPlayerManager::SelectPlayer(const KCPlayer* player) {
    // The match goes by name, so the pointer may be a copy outside the list; what becomes current
    // is the list's own player.
    return player != nullptr && SelectPlayerByName(player->name);
}

bool KCPlayerManager::SelectPlayerByName(const std::wstring& name) {
    KCPlayer* found = FindPlayer(name);
    if (found == nullptr) return false;
    // Set before the delegate is called, so that it already finds the new player in `current`.
    // Selecting the current player again notifies again.
    current = found;
    if (delegate != nullptr) delegate->OnCurrentPlayerChanged(this, found);
    return true;
}

bool KCPlayerManager::AddPlayer(std::unique_ptr<KCPlayer> player) {
    if (player == nullptr || FindPlayer(player->name) != nullptr) return false;
    players.push_back(std::move(player));
    if (players.size() == 1) SelectPlayer(players.front().get());
    return true;
}

bool KCPlayerManager::RemovePlayer(const std::wstring& name) {
    for (auto it = players.begin(); it != players.end(); ++it) {
        if ((*it)->name != name) continue;
        // The comparison and the reset come before the erase, which deletes the player and would
        // leave `current` dangling. `name` may be the erased player's own string, since it is not
        // read afterwards.
        const bool wasCurrent = current == it->get();
        if (wasCurrent) current = nullptr;
        players.erase(it);
        if (wasCurrent && delegate != nullptr) delegate->OnCurrentPlayerRemoved(this);
        return true;
    }
    return false;
}

std::wstring KCPlayerManager::UniqueName(const std::wstring& name) const {
    const std::wstring base = name.empty() ? std::wstring(L"player") : name;
    if (FindPlayer(base) == nullptr) return base;
    // The number goes after the whole base: with "Ann" and "Ann 2" taken, "Ann" gives "Ann 3",
    // while "Ann 2" gives "Ann 2 2". The loop ends because the list is finite.
    for (int n = 2;; ++n) {
        std::wstring candidate = base + L" " + std::to_wstring(n);
        if (FindPlayer(candidate) == nullptr) return candidate;
    }
}

std::vector<std::wstring> KCPlayerManager::GetPlayerNames() const {
    std::vector<std::wstring> names;
    names.reserve(players.size());
    for (const auto& player : players) names.push_back(player->name);
    return names;
}

std::string KCPlayerManager::SaveDocument() const {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("Players");
    root.append_attribute("current").set_value(current != nullptr ? current->GetNameUtf8().c_str() : "");
    for (const auto& player : players) player->Save(root.append_child("player"));
    StringWriter writer;
    document.save(writer, "\t", pugi::format_indent | pugi::format_write_bom, pugi::encoding_utf8);
    return writer.text;
}

std::string KCPlayerManager::Save(const std::string& folder) const {
    if (!loaded_) return Refuse("the profiles were never loaded");
    const std::filesystem::path path = std::filesystem::path(folder) / kFileName;
    // The unreadable file could not be moved aside: nothing can be saved
    // over it, which the player must hear like any save that fails.
    saveFailed_ = true;
    if (keepOldFile_) return Refuse("the unreadable \"" + path.string() + "\" is kept");
    std::error_code ec;
    // The return value is also false when the folder already exists, so only the error code tells
    // a failure.
    std::filesystem::create_directories(folder, ec);
    if (ec) return Refuse("cannot create the folder \"" + folder + "\": " + ec.message());
    std::string error;
    if (!KEL::WriteFileAtomic(path, SaveDocument(), &error)) return error;
    // Reached only after a successful write; each return since the flag was raised leaves it true.
    saveFailed_ = false;
    return {};
}

bool KCPlayerManager::LoadDocument(std::string_view text) {
    pugi::xml_document document;
    // A text that does not parse returns before any player is added, so the list stays as it was.
    if (!document.load_buffer(text.data(), text.size())) return false;
    pugi::xml_node root = document.document_element();
    // Another kind of document is not a list of profiles, even an empty one.
    if (!root || std::string_view(root.name()) != "Players") return false;
    const std::string currentName = root.attribute("current").value();
    for (pugi::xml_node child : root.children()) {
        // Text between the elements is passed over; an element of any name is read as a player.
        if (child.type() != pugi::node_element) continue;
        auto player = std::make_unique<gcPlayer>();
        player->Load(child);
        // Both profiles of one name are kept: the later one is renamed.
        player->name = UniqueName(player->name);
        // The name was just made free, so AddPlayer cannot refuse the player and its result needs
        // no check. Players already in the list stay, as nothing clears it here.
        AddPlayer(std::move(player));
    }
    if (delegate != nullptr) delegate->OnPlayersLoaded(this);
    // A name that no player bears leaves the first player selected.
    if (!currentName.empty()) SelectPlayerByName(KEL::Utf8ToWide(currentName));
    return true;
}

bool KCPlayerManager::Load(const std::string& folder) {
    // Set before the read and whatever its outcome, so that a first run without a file can still
    // save.
    loaded_ = true;
    keepOldFile_ = false;
    unreadableFile_.clear();
    const std::filesystem::path path = std::filesystem::path(folder) / kFileName;
    std::string text;
    const KEL::KReadFileResult read = KEL::ReadWholeFile(path, text);
    // LoadDocument notifies the delegate itself when it succeeds, hence the return here; when it
    // refuses the text it has not, and the call at the end does so once. A file that was read but
    // not parsed goes on to be moved aside.
    if (read == KEL::KReadFileResult::Ok && LoadDocument(text)) return true;
    if (read != KEL::KReadFileResult::Missing) {
        // Keep the player's data for repair instead of overwriting it.
        std::filesystem::path aside = KEL::MoveFileAside(path, ".bad");
        if (aside.empty()) {
            keepOldFile_ = true;
            unreadableFile_ = path.string();
        } else {
            unreadableFile_ = aside.string();
            std::fprintf(stderr, "Kelvane: \"%s\" cannot be read; kept as \"%s\"\n", path.c_str(), aside.c_str());
        }
    }
    if (delegate != nullptr) delegate->OnPlayersLoaded(this);
    return false;
}

void KCPlayerManager::Clear() {
    current = nullptr;
    players.clear();
}
