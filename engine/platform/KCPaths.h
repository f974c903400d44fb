#pragma once
// The engine's folders: the start directory and the "Resources" folder below
// it, which start-up creates when missing and makes the current directory.
// Also loads one resource record's bytes from a folder or a zip archive.
#include <string>

struct KCResource;

class KCPaths {
public:
    std::string baseFolder;       // the start directory + "/"
    std::string resourcesFolder;  // the start directory + "/Resources/"
    std::string currentFolder;    // after start-up: the resources folder

    // The one instance; the first call runs Init.
    static KCPaths& Instance();

    // Start-up from the process's current directory: creates the resources
    // folder when missing (KEL::g_LastError on failure, then the
    // resources-ready callback), and makes it the current directory. Running
    // it again starts over from the directory that is current then.
    void Init();

    // Loads the bytes of r's file from its container below the resources
    // folder: KEL::kFileLoaded, kFileMissing (container missing or archive
    // unreadable), kFileCannotOpen or kFileShortRead. On success r holds raw
    // bytes (kind 1, allocated with std::malloc); a folder file gets a
    // terminating zero that its size counts, a zip entry does not.
    int LoadResource(KCResource* r);

    // The process's current directory with forward slashes, no trailing '/'
    // (except for the root).
    static std::string CurrentDirectory();

private:
    KCPaths() = default;
};
