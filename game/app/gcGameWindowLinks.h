#pragma once
// What the game object hands to two of its windows, so that it needs no
// window class: the trophy popup ("Trophy_Get") takes the trophies to present,
// the offer wall ("Offerwall") the offers of the advertising providers, the
// profile notices the file they name. A window with that name but without
// the interface gets nothing.
#include <string>

#include "game/progress/G_TROPHY.h"

class gcTrophyPresenter {
public:
    virtual ~gcTrophyPresenter() = default;
    // Appends a trophy to the list the popup presents, one after another.
    virtual void AddTrophy(G_TROPHY* trophy) = 0;
};

class gcOfferReceiver {
public:
    virtual ~gcOfferReceiver() = default;
    // A provider has an offer for the wall.
    virtual void AddOffer(int provider) = 0;
};

class gcExtraTextReceiver {
public:
    virtual ~gcExtraTextReceiver() = default;
    // A line the window shows as it is (a name, a file's path).
    virtual void SetExtraText(const std::wstring& text) = 0;
};
