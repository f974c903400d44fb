#pragma once
// The built data set (KEL_RESOURCES_DIR, given to the test executables that
// read it) copied into a test's resources folder.
#include <filesystem>
#include <string>

#include "tests/support/ResourcesFolder.h"

namespace KELTest {

#ifdef KEL_RESOURCES_DIR
// Copies a repository of the built data set ("gui" is data/share/gui) into
// the resources folder; its name for mounting.
inline std::string CopyDataSet(const ResourcesFolder& folder, const std::string& repository) {
    const std::string name = "data/share/" + repository;
    std::filesystem::create_directories(folder.Path(name));
    std::filesystem::copy(std::string(KEL_RESOURCES_DIR) + "/" + name, folder.Path(name),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    return name;
}
#endif

}  // namespace KELTest
