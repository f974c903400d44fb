#pragma once
// A fresh, empty folder under the system's temporary folder, removed with
// everything in it when the object goes.
#include <filesystem>
#include <string>

namespace KELTest {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The folder as text ending with "/".
    std::string Text() const { return path_.string() + "/"; }

    // Writes or reads a whole file inside the folder.
    void Write(const std::string& name, const std::string& bytes) const;
    std::string Read(const std::string& name) const;
    bool Exists(const std::string& name) const;

private:
    std::filesystem::path path_;
};

}  // namespace KELTest
