#pragma once
// The resource manager: resources by name from the main repository and the
// mounted repositories, converted on first use and reference-counted.
class KCResourceManager {
public:
    KCResourceManager();
    ~KCResourceManager();
    KCResourceManager(const KCResourceManager&) = delete;
    KCResourceManager& operator=(const KCResourceManager&) = delete;
};
