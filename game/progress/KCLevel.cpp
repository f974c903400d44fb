/*
 * Fills a puzzle cell's property map with a known set of keys and mounts its tutorial steps when a
 * folder of them exists. The numbered-file helpers turn a listing into a gap check: NumberOfFile
 * reads the number, FirstMissingNumberedFile compares it with the expected one, and
 * NumberedFileName spells the absent file for the error. LoadTutorial uses them for steps,
 * KCPack::Load for level files.
 */
#include "game/progress/KCLevel.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/platform/KCPaths.h"
#include "engine/platform/KelFiles.h"
#include "engine/resources/KCResourceManager.h"

KCLevel g_EmptyLevel;

KCLevel::KCLevel() {
    name = "KCLevel";
    SetDefaults();
}

KCLevel::KCLevel(const pugi::xml_node& element, int index, KCStringTable* table)
    : KCPagesItem(element, index, table) {
    name = "KCLevel";
    SetDefaults();
}

KCLevel::~KCLevel() = default;

void KCLevel::SetDefaults() {
    properties.SetString("name", "empty");
    properties.SetString("path", "");
    properties.SetBool("is_open", false);
    properties.SetUnsigned("score", 0);
    properties.SetUnsigned("stars", 0);
    properties.SetInt("number", 0);
    // The same 9999 is kNoBestTime in KCPackManager.cpp and the replacement in
    // KCPlayer::KeepProgressInRange; the three have to change together.
    properties.SetFloat("time", 9999.0f);
    properties.SetUnsigned("play_count", 0);
}

// Zero doubles as the no-match answer, so "level00.xml" counts as no level file; "level07.xml"
// with the prefix "level" gives 7.
unsigned NumberOfFile(const std::string& file, const std::string& prefix) {
    static const std::string suffix = ".xml";
    if (file.size() <= prefix.size() + suffix.size()) return 0;
    if (file.compare(0, prefix.size(), prefix) != 0) return 0;
    if (file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0) return 0;
    unsigned number = 0;
    for (std::size_t i = prefix.size(); i < file.size() - suffix.size(); ++i) {
        if (file[i] < '0' || file[i] > '9') return 0;
        // Past any count of files a data set holds: no file is that far.
        if (number > 100000) return 0;
        number = number * 10 + static_cast<unsigned>(file[i] - '0');
    }
    return number;
}

std::string NumberedFileName(const std::string& prefix, unsigned number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02u", number);
    return prefix + digits + ".xml";
}

// Files 1 and 3 answer 2, as 3 meets an expected 2. Files 1 to 3 with atLeast 5 answer 4, while
// atLeast 0 accepts an unbroken run of whatever length, even an empty one.
unsigned FirstMissingNumberedFile(const std::deque<std::string>& files, const std::string& prefix,
                                  std::size_t atLeast) {
    unsigned expected = 1;
    for (const std::string& file : files) {
        const unsigned number = NumberOfFile(file, prefix);
        if (number == 0) continue;
        if (number != expected) return expected;
        ++expected;
    }
    return expected <= atLeast ? expected : 0;
}

KEL::KCPagesItem* KCLevel::Clone() const { return new KCLevel(*this); }

void KCLevel::Unload() {
    if (!tutorialFolder.empty()) KEL::UnloadRepository(tutorialFolder.c_str());
}

void KCLevel::LoadTutorial(const std::string& folder) {
    const std::string path = KCPaths::Instance().resourcesFolder + folder;
    std::error_code ec;
    // The error_code overload keeps a failed query from throwing; it then counts as no folder.
    if (!std::filesystem::is_directory(path, ec)) return;
    std::deque<std::string> files;
    KEL::ListDirectoryInto(path.c_str(), files, 0, "*");
    if (unsigned missing = FirstMissingNumberedFile(files, "step", 0); missing != 0) {
        KEL::FatalLoadError(folder + "/" + NumberedFileName("step", missing));
    }
    for (const std::string& file : files) tutorialSteps.push_back(folder + " " + file);
    if (files.empty()) return;
    KEL::LoadRepository(folder.c_str());
    // Set only after mounting, since Unload takes a non-empty text as the sign of a mounted
    // folder.
    tutorialFolder = folder;
}

std::string KCLevel::Name() const {
    const KCProperty* p = properties.Find("name");
    return p != nullptr ? p->text : std::string();
}

unsigned KCLevel::Stars() const {
    const KCProperty* p = properties.Find("stars");
    return p != nullptr ? p->asUnsigned : 0u;
}

bool KCLevel::IsOpen() const {
    const KCProperty* p = properties.Find("is_open");
    return p != nullptr && p->asInt != 0;
}

bool KCLevel::HasFile() const {
    const KCProperty* p = properties.Find("path");
    return p != nullptr && !p->text.empty();
}
