// The event log a script driving the real game window follows: the window
// manager's texts, one a line, readable while the game runs.
#include <gtest/gtest.h>

#include <string>

#include "engine/windows/KCWindowManager.h"
#include "game/app/gcEventLog.h"
#include "tests/support/TempFolder.h"

namespace {

KCWindow* NoWindow(const pugi::xml_document&) { return nullptr; }

TEST(EventLog, TheManagersTextsAreWrittenOneALineAndReadableAtOnce) {
    KELTest::TempFolder folder;
    const std::string path = folder.Text() + "events.log";
    folder.Write("events.log", "left over from an earlier run\n");
    gcEventLog log(path.c_str());
    ASSERT_TRUE(log.Active());
    KCWindowManager windows(nullptr, &NoWindow);
    log.Connect(windows);
    ASSERT_NE(windows.onEvent.fn, nullptr);
    for (const char* text : {"open.Title", "click.Title.1", "close.Title"}) windows.onEvent.fn(windows.onEvent.object, text);
    // Flushed line by line: read while the log is still open.
    EXPECT_EQ(folder.Read("events.log"), "open.Title\nclick.Title.1\nclose.Title\n");
}

TEST(EventLog, WithoutAPathOrAWritableFileNothingIsConnected) {
    KELTest::TempFolder folder;
    const std::string unwritable = folder.Text() + "no/such/folder/events.log";
    for (const char* path : {static_cast<const char*>(nullptr), "", unwritable.c_str()}) {
        gcEventLog log(path);
        EXPECT_FALSE(log.Active());
        KCWindowManager windows(nullptr, &NoWindow);
        log.Connect(windows);
        EXPECT_EQ(windows.onEvent.fn, nullptr);
        log.Write("open.Title");  // nothing happens
    }
}

}  // namespace
