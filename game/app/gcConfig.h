#pragma once
// The game's settings singleton: the game settings of "game.xml", the chosen
// edition's settings, the edition's gameplay document, and the context of
// long-lived services. Its start-up mounts the data, reads the settings and
// texts, loads the letterbox, applies the saved full-screen choice and the
// display mode, and creates the game object; its shutdown undoes all of it.
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/KCPropertyMap.h"

class gcContext;

class gcConfig {
public:
    static constexpr const char* kEditionsName = "data/share/main/other editions.xml";
    static constexpr const char* kLetterboxName = "data data.xml";
    static constexpr const char* kUserSettingsName = "game.xml";
    // The game's icon in the sizes the desktop picks from.
    static constexpr const char* kIconNames[] = {"data/share/main/other icon_48.png",
                                                 "data/share/main/other icon_128.png",
                                                 "data/share/main/other icon_256.png"};

    // The singleton, built on first use with an empty context.
    static gcConfig* Instance();

    // The settings start-up, in its order. False when no edition matches or
    // the letterbox cannot be loaded; a missing "game.xml", editions
    // document, gameplay document or "strings.xml" is the fatal load error.
    // After a shutdown it starts over with empty maps and a new context.
    bool Load();
    // Shuts the game down and saves, deletes the game object, unloads the
    // data and deletes the context (the pointer is cleared). Safe after a
    // failed or interrupted start: what never loaded is not touched.
    void Shutdown();

    // Every folder and zip archive below "data/share", deepest first, in
    // listing order; the list is kept for UnmountData and never cleared.
    void MountData();
    // The walk MountData mounts: below `folder`, each entry's own entries
    // before the entry itself, entries in listing order (files, then
    // folders).
    static std::vector<std::string> ListRepositories(const std::string& folder);
    void UnmountData();
    const std::vector<std::string>& MountedPaths() const { return mounted_; }
    // Reads the game settings from "game.xml" (the fatal load error when it
    // is missing or broken).
    void LoadGameSettings();
    // The walk over the editions document's root: each element's keys are
    // accumulated into `edition` until the element whose "type" is `wanted`;
    // true on a match (the keys of every element stay accumulated otherwise).
    static bool SelectEdition(const pugi::xml_node& editions, const std::string& wanted, KCPropertyMap& edition);
    // Walks the editions document, accumulating each element's keys into
    // `edition` until the element whose "type" is game "edition", then loads
    // the gameplay document named by edition "gameplay". True on a match.
    bool LoadEdition();
    // The two letterbox sprites from "data data.xml"; false without them.
    bool LoadLetterbox();
    // Sets the icon pictures of kIconNames that are there on the system
    // window; one that cannot be read as a square picture is said on stderr
    // and left out.
    void SetWindowIcon();

    // The per-user folder ending in "/", or "" when the system names no home
    // (one line on stderr then, and nothing is saved).
    std::string GetUserFolder() const;
    // Writes the game settings to the per-user "game.xml" (folder created,
    // written atomically); a failure is reported on stderr and answers
    // false. True also when there is no per-user folder (said at start-up).
    bool SaveUserSettings();
    // Reads back only "fullscreen" from the per-user "game.xml"; false when
    // there is no such file (nothing changes then). A saved value other than
    // 0, 1, "true" or "false" leaves the data set's value. A file that cannot
    // be read (not a plain file, too long to be a save, no access) is moved
    // aside as "game.xml.bad", said on stderr and kept for
    // TakeUnreadableSettings; one that cannot be moved is left, and never
    // saved over (every SaveUserSettings fails). The settings keep the data
    // set's values.
    bool LoadUserSettings();
    // The path the unreadable settings were kept at (or left at), once; ""
    // when there is nothing to tell.
    std::string TakeUnreadableSettings();

    // Forces full screen on desktops below 1024 x 768, switches the display
    // mode and picks the letterbox bars. Asked for on another thread, it runs
    // at the main thread's next frame.
    void ApplyDisplayMode();
    void SetFullscreen(bool fullscreen);
    // The platform code of edition "platform" (0 and 1 are desktops).
    int PlatformCode() const;
    bool IsMobilePlatform() const;
    // The bars outside the logical screen, every frame: in full screen or on
    // a mobile platform from the desktop's margins, in a window whose shape
    // is not the logical screen's from the window's.
    void DrawLetterbox();
    // When the system did not grant full screen (the engine says so once),
    // the setting becomes windowed and is saved; every frame. True when a
    // refusal was taken now.
    bool TakeFullscreenRefusal();
    // A full-screen switch the desktop made by itself (a window manager's
    // key, say) counts as the player's own: the setting follows it, the
    // display mode is applied, and the setting is saved. False when there
    // was none.
    bool TakeFullscreenSwitch();

    // "music" and "sounds" to volume 0; back to the current player's volumes
    // (0.8 without one).
    void MuteSound();
    void RestoreVolumes();
    // The window manager's play-sound closure (object: the singleton).
    static void PlaySound(void* user, std::string name);

    KCPropertyMap game;
    KCPropertyMap gameplay;
    KCPropertyMap edition;
    gcContext* context = nullptr;

private:
    gcConfig();
    ~gcConfig() = default;
    void DeleteLetterbox();
    // Gives a new context's window manager the play-sound closure and, when
    // the environment asks for it, the event log as its listener.
    void ConnectContext();
    // The display-mode steps themselves (main thread).
    void ApplyDisplayModeNow();

    std::vector<std::string> mounted_;
    std::string unreadableSettings_;
    bool keepOldSettings_ = false;
};
