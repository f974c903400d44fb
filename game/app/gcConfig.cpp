/*
 * Brings the game's data and settings up, keeps them while the game runs and takes them down
 * again. Load mounts the repositories, then reads the game settings, the edition they name, the
 * gameplay document that edition names, the text table, the letterbox and the player's saved
 * settings, so each step depends on the ones before it. The results live in property maps and in
 * the context, which Shutdown deletes and a later Load makes anew. The "fullscreen" entry of the
 * game map is the shared record of the display mode: loading, switching, drawing the bars and
 * saving all go through it.
 */
#include "game/app/gcConfig.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <utility>

#include <pugixml.hpp>

#include "engine/core/KelEngine.h"
#include "engine/core/KelText.h"
#include "engine/media/G_SPRITE.h"
#include "engine/media/KelLetterbox.h"
#include "engine/platform/KCInputState.h"
#include "engine/platform/KCMainThreadQueue.h"
#include "engine/platform/KCPaths.h"
#include "engine/platform/KCSystemWindow.h"
#include "engine/platform/KelAtomicFile.h"
#include "engine/platform/KelFiles.h"
#include "engine/render/KS_TRANSFORM3.h"
#include "engine/render/KelImage.h"
#include "engine/render/KelRenderTypes.h"
#include "engine/resources/KCResource.h"
#include "engine/resources/KCResourceManager.h"
#include "game/app/gcContext.h"
#include "game/app/gcEventLog.h"
#include "game/app/gcGame.h"

namespace {

// The post-order walk: the files of the folder, then its sub-folders, each
// descended into, then their full paths appended.
void CollectRepositories(const std::string& folder, std::vector<std::string>& out) {
    // The result lists the deepest entries first. With a.zip and a folder main holding b.zip in
    // data/share, the order is data/share/main/b.zip, data/share/a.zip, data/share/main.
    std::deque<std::string> files;
    std::deque<std::string> folders;
    KEL::ListDirectoryInto(folder.c_str(), files, 0, "*");
    KEL::ListDirectoryInto(folder.c_str(), folders, 1, "*");
    // Only folders hold more: a file is listed, never opened as a folder.
    for (const std::string& entry : folders) CollectRepositories(folder + "/" + entry, out);
    for (const std::string& entry : files) out.push_back(folder + "/" + entry);
    for (const std::string& entry : folders) out.push_back(folder + "/" + entry);
}

// The home the per-user folder lives in: $XDG_DATA_HOME only when absolute,
// else $HOME/.local/share, else the password database's home.
std::string DataHome() {
    // A relative value is passed over, since it would make the save folder depend on the directory
    // the game was started from.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/share";
    // The entry points into storage the C library owns and may reuse, so its path is copied into a
    // string at once.
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr &&
                                                   entry->pw_dir[0] == '/') {
        return std::string(entry->pw_dir) + "/.local/share";
    }
    // An empty result means that no home is known; GetUserFolder passes it on and both loading and
    // saving then do nothing.
    return {};
}

// A missing key and a key with empty text look the same to the caller.
std::string MapText(const KCPropertyMap& map, const char* key) {
    const KCProperty* p = map.Find(key);
    return p != nullptr ? p->text : std::string();
}

// A missing key reads as 0, so without a "fullscreen" entry the game counts as windowed.
int MapInt(const KCPropertyMap& map, const char* key) {
    const KCProperty* p = map.Find(key);
    return p != nullptr ? p->asInt : 0;
}

}  // namespace

gcConfig::gcConfig() : context(new gcContext) { ConnectContext(); }

// The hooks belong to the context's window manager, so they must be connected again for every new
// context: once in the constructor and once in Load after a Shutdown. The closure carries this
// object, which PlaySound gets back as its user argument.
void gcConfig::ConnectContext() {
    context->windows.playSound = Closure<void(std::string)>{this, &gcConfig::PlaySound};
    gcEventLog::Instance().Connect(context->windows);
}

gcConfig* gcConfig::Instance() {
    static gcConfig instance;
    return &instance;
}

bool gcConfig::Load() {
    // Shutdown leaves the context null. A second start clears the maps first, so that no entry of
    // the previous run survives into this one.
    if (context == nullptr) {
        game.entries.clear();
        gameplay.entries.clear();
        edition.entries.clear();
        context = new gcContext;
        ConnectContext();
    }
    KCAppSettings* app = KEL::g_AppSettings;
    if (app != nullptr) app->fit = true;
    KEL::LoadRepository("");
    KEL::LoadRepository("data");
    // All mounting is done before the first document is asked for, because the reads below look in
    // the mounted repositories.
    MountData();
    SetWindowIcon();

    LoadGameSettings();
    // Needs the "edition" entry that LoadGameSettings has just read.
    if (!LoadEdition()) {
        std::fprintf(stderr, "Kelvane: no edition of type \"%s\" in \"%s\"\n", MapText(game, "edition").c_str(),
                     KEL::ResourceFilePath(kEditionsName).c_str());
        KEL::FatalLoadError(kEditionsName);
    }
    // Platform 0 keeps the language of game.xml; on the others the system's locale replaces it.
    // This has to happen before the language object copies "lang" below.
    if (PlatformCode() != 0) game.SetString("lang", KEL::GetSystemLocale());

    KCLanguage& language = context->language;
    language.Unload();
    language.baseFolder = "data/";
    language.defaultLanguage = MapText(game, "lang");
    language.fallbackLanguage = language.defaultLanguage;
    pugi::xml_document* strings = language.GetStrings("");
    if (strings == nullptr) {
        // Names the file in the error by the language actually chosen, or by the default when none
        // was chosen yet.
        const std::string& folder =
            language.currentLanguage.empty() ? language.defaultLanguage : language.currentLanguage;
        KEL::FatalLoadError(language.baseFolder + folder + "/strings.xml");
    }
    // The columns are set before Load goes through the rows. The path below is that of a
    // spreadsheet saved as XML, and the table starts at its first Row.
    context->strings.keyColumn = 1;
    context->strings.textColumn = 2;
    context->strings.Load(strings->child("Workbook").child("Worksheet").child("Table").child("Row"));

    if (!LoadLetterbox()) KEL::FatalLoadError(kLetterboxName);  // missing, or no "ear"
    // Comes after game.xml, so that the player's saved choice wins over the data set's value, and
    // before ApplyDisplayMode, which acts on the result.
    LoadUserSettings();
    ApplyDisplayMode();
    // Only constructed here; the loader thread calls its Init later, while the loading screen is
    // shown.
    context->game = new gcGame;
    return true;
}

void gcConfig::SetWindowIcon() {
    KCSystemWindow* window = KEL::g_SystemWindow;
    KCResourceManager* resources = KEL::g_ResourceManager;
    if (window == nullptr || resources == nullptr) return;
    std::vector<KEL::KS_WINDOW_ICON> icons;
    for (const char* name : kIconNames) {
        // Held from the search to the release of the bytes, so that finding, loading and freeing
        // the file form one step for other users of the lock.
        std::lock_guard<std::recursive_mutex> guard(resources->Lock());
        KCResource* file = resources->Find(name);
        // A file that is already loaded is left alone: FreePayload below would take the bytes away
        // from whoever loaded it.
        if (file == nullptr || file->loaded) continue;  // none in the data set: the desktop's own
        KEL::KS_IMAGE picture;
        // The checks run in order and stop at the first failure, so DecodeImage never gets a null
        // pointer. The picture must be square because an icon record holds a single side length:
        // 32 x 32 passes, 32 x 16 does not.
        const bool read = KCPaths::Instance().LoadResource(file) == KEL::kFileLoaded && file->data != nullptr &&
                          KEL::DecodeImage(file->data, static_cast<std::size_t>(file->size), &picture) &&
                          picture.width == picture.height;
        // Runs whether or not the picture could be read, so a bad icon does not keep its bytes in
        // memory.
        file->FreePayload(false);  // the bytes were only needed here
        if (!read) {
            std::fprintf(stderr, "Kelvane: the window icon \"%s\" cannot be read as a square picture\n", name);
            continue;
        }
        icons.push_back(KEL::KS_WINDOW_ICON{picture.width, std::move(picture.pixels)});
    }
    // When no icon could be read the window is not touched.
    if (!icons.empty()) window->SetIcons(icons);
}

// Takes down what Load built, users before the things they use: the game, the windows, the packs
// and the language, then the repositories, and the context last. It may be called twice or after a
// failed start: DeleteLetterbox skips null sprites, and a null context ends the call.
void gcConfig::Shutdown() {
    DeleteLetterbox();
    if (context == nullptr) return;
    if (context->game != nullptr) {
        context->game->Shutdown();
        delete context->game;
        context->game = nullptr;
    }
    context->windows.DeleteAll();
    if (context->packs.loaded) context->packs.Unload();
    context->language.Unload();
    // Run once before the repositories are unmounted, for what the game and its windows have just
    // let go of, and once more after it.
    KEL::FreeUnusedResources();
    UnmountData();
    KEL::UnloadRepository("data");
    KEL::UnloadRepository("");
    KEL::FreeUnusedResources();
    delete context;
    context = nullptr;
}

void gcConfig::MountData() {
    const std::vector<std::string> found = ListRepositories("data/share");
    mounted_.insert(mounted_.end(), found.begin(), found.end());
    // Mounts in the order of the walk, so the contents of a sub-folder come before the sub-folder
    // itself. The paths stay in mounted_ so that UnmountData can name the same repositories.
    for (const std::string& path : mounted_) KEL::LoadRepository(path.c_str());
}

std::vector<std::string> gcConfig::ListRepositories(const std::string& folder) {
    std::vector<std::string> found;
    CollectRepositories(folder, found);
    return found;
}

void gcConfig::UnmountData() {
    for (const std::string& path : mounted_) KEL::UnloadRepository(path.c_str());
}

void gcConfig::LoadGameSettings() {
    pugi::xml_document* doc = KEL::RequireXml("game.xml");
    game.Load(doc->first_child());
    // The map is read long after this, so nothing may rely on the document once its entries are
    // loaded.
    KEL::ReleaseXml(doc);
}

// The caller's map serves as both work space and result: each candidate is loaded into it before
// its type is compared. After a false result it may therefore have changed.
bool gcConfig::SelectEdition(const pugi::xml_node& editions, const std::string& wanted, KCPropertyMap& edition) {
    for (pugi::xml_node child = editions.first_child(); child; child = child.next_sibling()) {
        // Comments and text between the editions are nodes too, and are passed over.
        if (child.type() != pugi::node_element) continue;
        edition.Load(child);
        const KCProperty* type = edition.Find("type");
        if (type != nullptr && type->text == wanted) return true;
    }
    return false;
}

bool gcConfig::LoadEdition() {
    pugi::xml_document* doc = KEL::RequireXml(kEditionsName);
    // The first edition whose "type" equals the game's "edition" entry wins; later ones are not
    // looked at.
    const bool matched = SelectEdition(doc->first_child(), MapText(game, "edition"), edition);
    KEL::ReleaseXml(doc);

    // An edition that names no gameplay document is a fault of the editions.
    const std::string gameplayName = MapText(edition, "gameplay");
    pugi::xml_document* settings = KEL::RequireXml(gameplayName, gameplayName.empty() ? kEditionsName : "");
    gameplay.Load(settings->first_child());
    KEL::ReleaseXml(settings);
    return matched;
}

bool gcConfig::LoadLetterbox() {
    pugi::xml_document* doc = KEL::AcquireXml(kLetterboxName);
    if (doc == nullptr) return false;
    pugi::xml_node ear = doc->first_child().child("ear");
    pugi::xml_node tile = ear.child("ear_tile");
    pugi::xml_node line = ear.child("ear_line");
    bool ok = ear && tile && line;
    // The old sprites are deleted only once all three elements are known to exist, so a bad
    // document leaves the current bars in place.
    if (ok) {
        DeleteLetterbox();
        KEL::g_LetterboxTile = new KEL::G_SPRITE(tile);
        KEL::g_LetterboxLine = new KEL::G_SPRITE(line);
        for (KEL::G_SPRITE* sprite : {KEL::g_LetterboxTile, KEL::g_LetterboxLine}) {
            // Lets the texture repeat in both directions, since a bar can be larger than its
            // picture.
            sprite->mesh.state |= KEL::RS_WRAP_U | KEL::RS_WRAP_V;
            sprite->Restore();
        }
    }
    // Reached on success and on failure alike, so the acquired document is given back exactly
    // once.
    KEL::ReleaseXml(doc);
    return ok;
}

void gcConfig::DeleteLetterbox() {
    // Goes through the addresses of the globals so that the globals themselves become null;
    // DrawLetterbox tests them and LoadLetterbox fills them again.
    for (KEL::G_SPRITE** sprite : {&KEL::g_LetterboxTile, &KEL::g_LetterboxLine}) {
        if (*sprite == nullptr) continue;
        (*sprite)->Release();
        delete *sprite;
        *sprite = nullptr;
    }
}

std::string gcConfig::GetUserFolder() const {
    const std::string home = DataHome();
    if (home.empty()) {
        // The folder is asked for at every load and save, so the message is limited to one per
        // run.
        static bool said = false;
        if (!said) std::fprintf(stderr, "Kelvane: no home folder is known; nothing will be saved\n");
        said = true;
        return {};
    }
    // Ends with a slash, so callers append just the file name. With HOME set to /home/player and
    // no XDG_DATA_HOME it starts with /home/player/.local/share/. The two names come from
    // game.xml, which must have been loaded by then.
    return home + "/" + MapText(game, "company") + "/" + MapText(game, "product") + "/";
}

bool gcConfig::SaveUserSettings() {
    const std::string folder = GetUserFolder();
    // Having nowhere to save is not counted as a failure; the message was given by GetUserFolder.
    if (folder.empty()) return true;
    if (!KEL::MakeDirectories(folder.c_str())) {
        std::fprintf(stderr, "Kelvane: cannot create the folder %s; the settings are not saved\n", folder.c_str());
        return false;
    }
    // The unreadable file could not be moved aside: it is not written over.
    if (keepOldSettings_) {
        std::fprintf(stderr, "Kelvane: settings not saved: the unreadable \"%s%s\" is kept\n", folder.c_str(),
                     kUserSettingsName);
        return false;
    }
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("game");
    // Writes the whole game map, although LoadUserSettings takes only "fullscreen" back from it.
    game.Save(root);
    // The declaration, then one element per line without indentation.
    std::ostringstream text;
    doc.save(text, "", pugi::format_indent, pugi::encoding_utf8);
    // The text is complete in memory before the file is touched.
    const std::string bytes = text.str();
    return KEL::WriteFileAtomic(folder + kUserSettingsName, bytes);  // a failure is reported on stderr
}

bool gcConfig::LoadUserSettings() {
    const std::string folder = GetUserFolder();
    if (folder.empty()) return false;
    const std::string path = folder + kUserSettingsName;
    // Cleared for each attempt, so a failure in an earlier run does not go on blocking the saves.
    keepOldSettings_ = false;
    std::string bytes;
    const KEL::KReadFileResult read = KEL::ReadWholeFile(path, bytes);
    // The normal case on a first start; the values of game.xml stay in force.
    if (read == KEL::KReadFileResult::Missing) return false;
    if (read == KEL::KReadFileResult::Unreadable) {
        // Kept for the player, and out of the way of the next save.
        const std::filesystem::path aside = KEL::MoveFileAside(path, ".bad");
        // An empty path means the file could not be moved. SaveUserSettings then refuses to write,
        // and the path remembered for TakeUnreadableSettings is the original one instead of the
        // new one.
        keepOldSettings_ = aside.empty();
        unreadableSettings_ = keepOldSettings_ ? path : aside.string();
        if (!keepOldSettings_) {
            std::fprintf(stderr, "Kelvane: \"%s\" cannot be read; kept as \"%s\"\n", path.c_str(), aside.c_str());
        }
        return false;
    }
    pugi::xml_document doc;
    doc.load_buffer(bytes.data(), bytes.size());
    KCPropertyMap saved;
    saved.Load(doc.first_child());
    const KCProperty* fullscreen = saved.Find("fullscreen");
    // An absent entry replaces the data set's value, while an unrecognised text further down
    // leaves it as it is.
    if (fullscreen == nullptr) {
        game.SetString("fullscreen", "");
    } else if (fullscreen->text == "1" || fullscreen->text == "true") {
        game.SetBool("fullscreen", true);
    } else if (fullscreen->text == "0" || fullscreen->text == "false") {
        game.SetBool("fullscreen", false);
    }  // anything else leaves the data set's value, which is saved in its place
    return true;
}

// Hands the path out once: the stored text is emptied in the same step, so a second call returns
// an empty string.
std::string gcConfig::TakeUnreadableSettings() { return std::exchange(unreadableSettings_, std::string()); }

void gcConfig::ApplyDisplayMode() {
    // The display mode belongs to the main thread, so a call from elsewhere is passed on to it.
    // Capturing this is fine even if the task runs later, because the one instance lives until the
    // program exits.
    KEL::RunOnMainThread([this] { ApplyDisplayModeNow(); });
}

void gcConfig::ApplyDisplayModeNow() {
    KCAppSettings* app = KEL::g_AppSettings;
    if (app == nullptr) return;
    // A desktop smaller than the logical screen in either direction forces full screen: 1280 x 720
    // does so because 720 is below 768. The choice goes into the map, so the next save stores it.
    if (app->desktopWidth < 1024 || app->desktopHeight < 768) game.SetBool("fullscreen", true);
    KEL::SetDisplayMode(MapInt(game, "fullscreen") != 0);
    // The windows lay out on the renderer's logical screen, which is the
    // application's width and height (1024 x 768) in every display mode.
    KEL::g_LetterboxSides = false;
    // Both flags are cleared before the early return below, so no bars are left over from an
    // earlier mode.
    KEL::g_LetterboxTopBottom = false;
    if (app->desktopWidth <= 0 || app->desktopHeight <= 0) return;  // no desktop: no bars
    const float dw = static_cast<float>(app->desktopWidth);
    const float dh = static_cast<float>(app->desktopHeight);
    // Compares how far each direction could be enlarged. 1280 x 1024 gives 1.33 down against 1.25
    // across, so the spare room is above and below. 1920 x 1080 gives 1.41 against 1.88, so it is
    // at the sides. An equal shape such as 1600 x 1200 falls to the sides, where the bar width
    // comes to 0.
    if (dh / 768.0f > dw / 1024.0f) {
        KEL::g_LetterboxTopBottom = true;
    } else {
        KEL::g_LetterboxSides = true;
    }
}

// Only records the choice: ApplyDisplayMode makes it take effect and SaveUserSettings keeps it.
void gcConfig::SetFullscreen(bool fullscreen) { game.SetBool("fullscreen", fullscreen); }

int gcConfig::PlatformCode() const { return KEL::StringToPlatform(MapText(edition, "platform")); }

bool gcConfig::IsMobilePlatform() const {
    int code = PlatformCode();
    // Codes 0 and 1 are the two that count as not mobile; any other result of the conversion does.
    return code != 0 && code != 1;
}

bool gcConfig::TakeFullscreenRefusal() {
    KCAppSettings* app = KEL::g_AppSettings;
    if (app == nullptr || !app->fullscreenRefused) return false;
    // Cleared as it is read, because OnFrame asks in every frame and the player should be told
    // once per refusal.
    app->fullscreenRefused = false;
    std::fprintf(stderr, "Kelvane: the system did not grant full screen; the game stays in a window\n");
    // Saved as windowed, so the next start does not ask for full screen again.
    game.SetBool("fullscreen", false);
    SaveUserSettings();
    return true;
}

bool gcConfig::TakeFullscreenSwitch() {
    KCAppSettings* app = KEL::g_AppSettings;
    // The field has three states: negative for no switch, 0 for a switch to a window, anything
    // above for full screen.
    if (app == nullptr || app->fullscreenSwitched < 0) return false;
    const bool fullscreen = app->fullscreenSwitched != 0;
    app->fullscreenSwitched = -1;
    game.SetBool("fullscreen", fullscreen);
    ApplyDisplayModeNow();
    // Saved after the mode is applied, since a small desktop can turn the value back to full
    // screen there.
    SaveUserSettings();
    return true;
}

void gcConfig::DrawLetterbox() {
    KCAppSettings* app = KEL::g_AppSettings;
    KEL::G_SPRITE* tile = KEL::g_LetterboxTile;
    KEL::G_SPRITE* line = KEL::g_LetterboxLine;
    if (app == nullptr || tile == nullptr || line == nullptr) return;
    const int w = app->width;
    const int h = app->height;
    int dw = app->desktopWidth;
    int dh = app->desktopHeight;
    // Copies, because the windowed case below works out its own sides without changing the flags
    // of the full-screen mode.
    bool sides = KEL::g_LetterboxSides;
    bool topBottom = KEL::g_LetterboxTopBottom;
    if (MapInt(game, "fullscreen") == 0 && !IsMobilePlatform()) {
        // A window a window manager gave another shape shows the logical
        // screen scaled to fit, with bars along the spare sides.
        const KCSystemWindow* window = KEL::g_SystemWindow;
        // The setting says windowed while the window is still full screen: no bars are drawn until
        // the two agree.
        if (window == nullptr || window->fullscreen) return;
        window->GetDisplayArea(&dw, &dh);
        if (dw <= 0 || dh <= 0) return;
        // Compares the two shapes by cross-multiplying, which is exact where a division would
        // round; the wide type keeps the products from overflowing. For a 1280 x 768 area and a
        // 1024 x 768 screen this gives 983040 against 786432, so the bars go to the sides. Equal
        // products mean no bars.
        const long long across = static_cast<long long>(dw) * h;
        const long long down = static_cast<long long>(dh) * w;
        if (across == down) return;
        sides = across > down;
        topBottom = !sides;
        // The bars' sizes below are in logical pixels: the window's margins
        // as the letterbox scales them.
        const float scale = window->scale > 0.0f ? window->scale : 1.0f;
        // A 1600 x 900 area at a scale of 1.171875 becomes 1365 x 768 logical pixels.
        dw = static_cast<int>(static_cast<float>(dw) / scale);
        dh = static_cast<int>(static_cast<float>(dh) / scale);
    }
    if (dw <= 0 || dh <= 0) return;
    // Sets the whole transform on each call, because the same sprite is drawn twice in a frame at
    // different places.
    auto place = [](KEL::G_SPRITE* sprite, float x, float y, int hotSpot) {
        sprite->SetHotSpot(0.0f, 0.0f, hotSpot);
        sprite->mesh.transform->position = {x, y, 0.0f};
        sprite->mesh.transform->rotation = {0.0f, 0.0f, 0.0f};
        sprite->mesh.transform->scale = {1.0f, 1.0f, 1.0f};
        sprite->Draw();
    };
    // A sprite without a texture counts as size 0 instead of being read through a null pointer.
    auto textureWidth = [](KEL::G_SPRITE* s) { return s->mesh.texture != nullptr ? s->mesh.texture->width : 0; };
    auto textureHeight = [](KEL::G_SPRITE* s) { return s->mesh.texture != nullptr ? s->mesh.texture->height : 0; };
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    if (sides) {
        // The width of the display once its height is brought to the logical height. For 1920 x
        // 1080 this is 1365, so the margin on each side is (1365 - 1024) / 2 = 170 and the bar is
        // made three times as wide, 510. The max keeps a display that is narrower than the screen
        // from giving a negative size.
        const int scaled = static_cast<int>(std::trunc(static_cast<float>(dw) / static_cast<float>(dh) * fh));
        const int barWidth = std::max(0, 3 * ((scaled - w) / 2));
        tile->SetSize(static_cast<float>(barWidth), fh);
        line->SetSize(static_cast<float>(textureWidth(line)), fh);
        // Done after SetSize, so that the texture coordinates match the new size.
        tile->UpdateTexCoords();
        line->UpdateTexCoords();
        place(tile, fw, 0.0f, 0);
        place(tile, 0.0f, 0.0f, 2);
        // Drawn after the tiles, so the lines lie on top of them along the edges of the screen.
        place(line, fw, 0.0f, 0);
        place(line, 0.0f, 0.0f, 2);
    } else if (topBottom) {
        // Half of the spare height for each bar: a 1024 x 1000 window at scale 1 gives (1000 -
        // 768) / 2 = 116.
        const int barHeight = std::max(0, (dh - h) / 2);
        tile->SetSize(fw, static_cast<float>(barHeight));
        line->SetSize(fw, static_cast<float>(textureHeight(line)));
        tile->UpdateTexCoords();
        line->UpdateTexCoords();
        place(tile, 0.0f, fh, 0);
        place(tile, 0.0f, 0.0f, 6);
        place(line, 0.0f, fh, 0);
        place(line, 0.0f, 0.0f, 6);
    }
}

void gcConfig::MuteSound() {
    if (context == nullptr) return;
    for (const char* name : {"music", "sounds"}) {
        // Changes only the groups' volumes. The player's own values stay untouched, and
        // RestoreVolumes reads them back when the focus returns.
        if (KCSoundGroup* group = context->sounds.FindGroup(name)) group->SetVolume(0.0f);
    }
}

void gcConfig::RestoreVolumes() {
    if (context == nullptr) return;
    const KCPlayer* player = context->players.current;
    if (KCSoundGroup* music = context->sounds.FindGroup("music")) {
        // Without a current player there is no stored choice, and 0.8 is used for both groups.
        music->SetVolume(player != nullptr ? player->music_volume : 0.8f);
    }
    if (KCSoundGroup* sounds = context->sounds.FindGroup("sounds")) {
        sounds->SetVolume(player != nullptr ? player->sound_volume : 0.8f);
    }
}

void gcConfig::PlaySound(void* user, std::string name) {
    auto* config = static_cast<gcConfig*>(user);
    // A sound asked for while there is no context is dropped.
    if (config == nullptr || config->context == nullptr) return;
    config->context->sounds.PlaySound(name);
}
