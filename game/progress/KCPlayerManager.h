#pragma once
// All player profiles, the current one, and the file "players.xml" in the
// per-user folder. The file is replaced atomically on every save; a file that
// cannot be read is moved aside as "players.xml.bad" and never overwritten;
// nothing is saved before the profiles have been loaded.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/progress/KCPlayer.h"

class KCPlayerManager;

class KIPlayerManagerDelegate {
public:
    // After a player became the current one.
    virtual void OnCurrentPlayerChanged(KCPlayerManager* manager, KCPlayer* player) = 0;
    // After "players.xml" was read, also when it was missing or unreadable.
    virtual void OnPlayersLoaded(KCPlayerManager* manager) = 0;
    // After the current player was removed (none is current now).
    virtual void OnCurrentPlayerRemoved(KCPlayerManager* /*manager*/) {}

protected:
    ~KIPlayerManagerDelegate() = default;
};

class KCPlayerManager {
public:
    static constexpr const char* kFileName = "players.xml";

    KCPlayerManager() = default;
    KCPlayerManager(const KCPlayerManager&) = delete;
    KCPlayerManager& operator=(const KCPlayerManager&) = delete;
    ~KCPlayerManager() { Clear(); }

    // The player with exactly this name (no case folding), or null.
    KCPlayer* FindPlayer(const std::wstring& name) const;
    // Makes the player of that name current and tells the delegate; false,
    // changing nothing, when no player has that name.
    bool SelectPlayer(const KCPlayer* player);
    bool SelectPlayerByName(const std::wstring& name);
    // Takes the player. When a player of that name exists the new one is
    // deleted and false returned; otherwise it is appended and, when it is
    // the only player, selected.
    bool AddPlayer(std::unique_ptr<KCPlayer> player);
    // Deletes the first player of that name; a removed current player leaves
    // none current, and the delegate hears OnCurrentPlayerRemoved (not
    // OnCurrentPlayerChanged). False when none was found.
    bool RemovePlayer(const std::wstring& name);
    std::vector<std::wstring> GetPlayerNames() const;

    // Writes "players.xml" into the folder (created when missing). Returns an
    // empty text on success, else the reason (also printed on stderr): the
    // profiles never loaded, the old file was unreadable and could not be
    // moved aside, or the write failed. A failed save leaves the old file.
    std::string Save(const std::string& folder) const;
    // Reads "players.xml" from the folder. False when it is missing or cannot
    // be read or parsed; an unreadable file is moved aside first.
    bool Load(const std::string& folder);

    // The file's text (byte-order mark, declaration, tab indentation) and its
    // parsing, without touching the disk. A document whose root is not
    // "Players" is refused (false, nothing read); a player without a name or
    // with the name of an earlier one is kept under a name made unique.
    std::string SaveDocument() const;
    bool LoadDocument(std::string_view text);

    // A name no player bears: `name` itself when it is free, else `name`
    // followed by " 2", " 3" ...; an empty name counts as "player".
    std::wstring UniqueName(const std::wstring& name) const;

    // Where the file that could not be read was kept (moved aside, or left
    // in place when that failed); empty when the last load read it or found
    // none.
    const std::string& UnreadableFile() const { return unreadableFile_; }
    // Whether the last save could not write the file (the folder could not
    // be made, the write or the rename failed, or an unreadable file that
    // could not be moved aside is kept in its place). A save refused because
    // the profiles never loaded does not count.
    bool SaveFailed() const { return saveFailed_; }

    // Deletes every player.
    void Clear();

    KCPlayer* current = nullptr;
    std::vector<std::unique_ptr<KCPlayer>> players;
    KIPlayerManagerDelegate* delegate = nullptr;

private:
    bool loaded_ = false;
    // An unreadable file is still in place (it could not be moved aside).
    bool keepOldFile_ = false;
    std::string unreadableFile_;
    mutable bool saveFailed_ = false;
};
