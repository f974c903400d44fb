/*
 * Keeps one language folder mounted at a time and caches its document, so repeated requests for
 * that language return the same pointer. A change of language first runs Unload, which releases
 * the document, collects it and only then unmounts the folder. Pointers returned earlier must not
 * be used after that.
 */
#include "engine/resources/KCLanguage.h"

#include <filesystem>
#include <system_error>

#include "engine/core/KelEngine.h"
#include "engine/platform/KCPaths.h"
#include "engine/resources/KCResourceManager.h"

KCLanguage::~KCLanguage() { Unload(); }

pugi::xml_document* KCLanguage::GetStrings(const std::string& language) {
    const std::string& wanted = language.empty() ? defaultLanguage : language;
    // A request answered by the default or fallback folder still differs from currentLanguage next
    // time, so it unmounts and searches again.
    if (wanted != currentLanguage) {
        Unload();
        const std::string* candidates[] = {&wanted, &defaultLanguage, &fallbackLanguage};
        for (const std::string* name : candidates) {
            std::error_code ec;
            std::string folder = baseFolder + *name;
            if (!std::filesystem::exists(KCPaths::Instance().resourcesFolder + folder, ec)) continue;
            KEL::LoadRepository(folder.c_str());
            currentLanguage = *name;
            break;
        }
    }
    if (strings == nullptr && KEL::g_ResourceManager != nullptr) {
        strings = KEL::g_ResourceManager->AcquireXml("strings.xml");
    }
    return strings;
}

bool KCLanguage::Unload() {
    // A document found with no language mounted is dropped too, so a later
    // language does not keep answering with it.
    if (KEL::g_ResourceManager != nullptr && strings != nullptr) KEL::g_ResourceManager->ReleaseXml(strings);
    if (currentLanguage.empty()) {
        if (strings != nullptr) KEL::FreeUnusedResources();
        strings = nullptr;
        return true;
    }
    // Must come before the unmount: a repository stays mounted while one of its files holds data.
    KEL::FreeUnusedResources();
    bool result = KEL::UnloadRepository((baseFolder + currentLanguage).c_str());
    currentLanguage.clear();
    strings = nullptr;
    return result;
}
