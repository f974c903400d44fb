#pragma once
// A zip archive opened for reading through minizip: entry names and whole
// entries, with the sizes and checksums checked.
#include <deque>
#include <string>
#include <vector>

class KCZipArchive {
public:
    KCZipArchive() = default;
    ~KCZipArchive();
    KCZipArchive(const KCZipArchive&) = delete;
    KCZipArchive& operator=(const KCZipArchive&) = delete;

    // False when the file cannot be opened as a zip archive.
    bool Open(const char* path);
    void Close();
    bool IsOpen() const { return zip_ != nullptr; }
    // True when the archive has a first entry.
    bool HasEntries();
    // Appends every entry name in archive order, as stored.
    void ListEntries(std::deque<std::string>& out);
    // Reads the first entry whose stored name equals `name` exactly into out:
    // KEL::kFileLoaded; kFileCannotOpen when there is no such entry or it
    // cannot be opened (with the password when one is given, then without);
    // kFileShortRead when it is larger than the engine accepts, shorter than
    // its header says, or fails its checksum.
    int ReadEntry(const std::string& name, const std::string& password, std::vector<unsigned char>& out);

private:
    bool CurrentName(std::string& name);

    void* zip_ = nullptr;
};
