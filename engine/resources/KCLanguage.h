#pragma once
// Picks the language folder (requested, default or fallback), mounts it as a
// repository and holds one reference to its "strings.xml" document.
#include <string>

namespace pugi {
class xml_document;
}

class KCLanguage {
public:
    std::string defaultLanguage;   // used when none is requested
    std::string fallbackLanguage;  // tried last
    std::string currentLanguage;   // the mounted language; empty when none
    std::string baseFolder;        // below the resources folder; ends with '/' for sub-folders
    std::string spare;             // kept for the application; the engine does not use it
    pugi::xml_document* strings = nullptr;

    KCLanguage() = default;
    ~KCLanguage();
    KCLanguage(const KCLanguage&) = delete;
    KCLanguage& operator=(const KCLanguage&) = delete;

    // The "strings.xml" document for a language ("" means the default): the
    // first of the language, the default and the fallback whose folder exists
    // is mounted, then "strings.xml" is found as a one-word name. Null when no
    // such document can be found or parsed.
    pugi::xml_document* GetStrings(const std::string& language);
    // Drops the document, frees it and unmounts the current language; the
    // unmount's result (true when nothing is mounted).
    bool Unload();
};
