#include "game/progress/KCLevel.h"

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
    properties.SetFloat("time", 9999.0f);
    properties.SetUnsigned("play_count", 0);
}

KEL::KCPagesItem* KCLevel::Clone() const { return new KCLevel(*this); }

void KCLevel::Unload() {
    if (!tutorialFolder.empty()) KEL::UnloadRepository(tutorialFolder.c_str());
}

void KCLevel::LoadTutorial(const std::string& folder) {
    const std::string path = KCPaths::Instance().resourcesFolder + folder;
    std::error_code ec;
    if (!std::filesystem::is_directory(path, ec)) return;
    std::deque<std::string> files;
    KEL::ListDirectoryInto(path.c_str(), files, 0, "*");
    for (const std::string& file : files) tutorialSteps.push_back(folder + " " + file);
    if (files.empty()) return;
    KEL::LoadRepository(folder.c_str());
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
