#pragma once
// The reports of a platform game-centre service. The desktop has none, so
// nothing calls them; the game object answers both the same way (its
// interstitial waits for the first one).
class KCGameCenter_Delegate {
public:
    virtual ~KCGameCenter_Delegate() = default;
    // The player signed in to the service.
    virtual void OnGameCenterSignedIn() = 0;
    // The service's view of the player changed.
    virtual void OnGameCenterChanged() = 0;
};
