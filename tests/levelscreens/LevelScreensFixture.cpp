/*
 * Puts the in-level windows on top of a running level. Setup registers their window types and
 * points the global screen links at the recording host, the packs, the players and the dispatcher;
 * teardown clears the tutorial singleton and resets the links before the base fixture goes. The
 * two helpers turn XML text into loaded windows.
 */
#include "tests/levelscreens/LevelScreensFixture.h"

#include "game/screens/gcLevelWindowTypes.h"
#include "game/tutorial/gcTutorialManager.h"

namespace PuzzleTest {

void LevelScreensFixture::SetUp() {
    GameplayFixture::SetUp();
    gcRegisterLevelWindowTypes();
    // Read after the base setup, since the host forwards "gameplay::" commands through this raw
    // pointer and does not own the level.
    screenHost.gameplay = gameplay.get();
    gcScreens::Links() = gcScreenLinks{&screenHost, &packs, &players, &dispatcher};
}

void LevelScreensFixture::TearDown() {
    gcTutorialManager::Instance().Clear();
    gcScreens::Links() = gcScreenLinks{};
    GameplayFixture::TearDown();
}

KCWindow* LevelScreensFixture::LoadWindowXml(const std::string& file, const std::string& xml) {
    // The description has to be in the folder before the repository is loaded, because LoadWindow
    // then asks for it by the same file name.
    folder.Write(file, xml);
    manager.LoadMainRepository();
    return windows->LoadWindow(file);
}

std::string LevelScreensFixture::StepXml(const std::string& name, const std::string& body,
                                         const std::string& extraSettings) {
    // `body` lands between the GUI and the settings, `extraSettings` after the default params.
    return "<window _type=\"TWindow_TutorialStep\" _name=\"" + name +
           "\" _typeOpen=\"SH_MOMENTAL\" _typeClose=\"SH_MOMENTAL\" layer=\"5\">"
           "<GUI><BUTTON5 ID=\"1\" TEXTURE=\"y.png\"><POSITION>0 0</POSITION></BUTTON5>"
           "<BUTTON5 ID=\"2\" TEXTURE=\"y.png\"><POSITION>50 0</POSITION></BUTTON5>"
           "<IMAGE ID=\"9\" TEXTURE=\"y.png\"><ANIMATION grid=\"1 1\" frames=\"1\" fps=\"1\"/></IMAGE></GUI>" +
           body +
           "<settings><param key=\"button_next\" value=\"1\"/><param key=\"button_start_game\" value=\"2\"/>"
           "<param key=\"error_time\" value=\"0.5\"/><param key=\"error_color_start\" value=\"FFFF0000\"/>"
           "<param key=\"error_color_end\" value=\"00FF0000\"/><param key=\"error_id\" value=\"9\"/>" +
           extraSettings + "</settings></window>";
}

}  // namespace PuzzleTest
