#pragma once
// Owns every window of the program. Reads the window list and creates each
// listed window from its description (through the window-type registry, else
// through the game's factory), opens windows by name onto a stack sorted by
// layer (index 0 the topmost), updates them from the top, draws them from the
// bottom, routes the mouse from the top down to the first modal window, takes
// closed windows off the stack, runs a queue of windows that open one after
// another, and reports "open.", "close." and "click." texts to one listener.
//
// The stack never changes during a walk (update, press, release, move,
// activation): openings asked for meanwhile enter when the outermost walk
// ends, and a window is never on the stack twice. Closing a window is
// KCWindow::Hide on it; it leaves the stack when its update answers 0.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/Closure.h"
#include "engine/windows/KCWindow.h"

class KCStringTable;
class KCWindow_Confirm;

class KCWindowManager {
public:
    // Makes and describes a window from its description document; null when
    // it does not know the type.
    using Factory = KCWindow* (*)(const pugi::xml_document& description);

    KCStringTable* strings;                  // localises the windows' labels; may be null
    std::vector<KCWindow*> openStack;        // index 0 the topmost, sorted by layer
    std::vector<KCWindow*> loaded;           // owned, in load order
    std::deque<KCWindow*> queue;             // the front is the one open now
    Factory factory;
    Closure<void(std::string)> onEvent;      // "open.", "close.", "click." texts; may be unset
    std::vector<KCWindow*> deferred;         // openings waiting for the walk to end
    Closure<void(std::string)> playSound;    // copied into every window at load
    std::uint64_t openings = 0;              // windows put on the stack so far (each "open.")

    KCWindowManager(KCStringTable* strings, Factory factory);
    // DeleteAll.
    ~KCWindowManager();
    KCWindowManager(const KCWindowManager&) = delete;
    KCWindowManager& operator=(const KCWindowManager&) = delete;

    // False without a factory. Otherwise LoadWindow for every child of the
    // list's first element that has a "file" attribute; true. A missing or
    // malformed list is the fatal load error.
    bool LoadList(const std::string& resourceName);
    // The same over a list element already parsed.
    bool LoadList(const pugi::xml_node& list);
    // Loads one description and keeps its window; a missing or malformed
    // document is the fatal load error, a type nobody knows is logged and
    // gives null. The window's labels are localised.
    KCWindow* LoadWindow(const std::string& resourceName);
    // A new, described and placed window of the registered "_type"; null
    // when the type is not registered.
    KCWindow* CreateWindow(const pugi::xml_document& description);
    // The first loaded window / window on the stack with that exact name.
    KCWindow* FindWindow(const std::string& name) const;
    KCWindow* FindOpenWindow(const std::string& name) const;

    // Opens a loaded window (its resources first when they are not loaded)
    // and puts it on the stack; a window that is shown already is answered
    // unchanged. Null when no window has that name.
    KCWindow* Open(const std::string& name, bool instant);
    // Open, then the confirmation's answer callback. Null (logged, nothing
    // opened) when the named window is not a confirmation window.
    KCWindow_Confirm* OpenConfirm(const std::string& name, void* user, void (*answer)(void*, int));
    // Appends a loaded window to the queue, opening it at once when the queue
    // was empty; the next one opens when the front has closed. Null when no
    // window has that name.
    KCWindow* Queue(const std::string& name);
    // Releases a loaded window's resources (pending while it opens or
    // closes); null when no window has that name.
    KCWindow* UnloadWindow(const std::string& name);

    // Updates the stack from the top; a window answering 0 leaves it ("close.")
    // and ends the walk (at most one leaves per frame), 1 ends the walk.
    void Update();
    // Every window on the stack from the bottom up.
    void Draw();
    // From the top: the first window that takes the press, or a modal
    // window, ends the walk with true; false when none did.
    bool OnMouseDown(int button);
    // The same with the release; a window answering an event sends
    // "click." + name + "." + id.
    bool OnMouseUp(int button);
    // True as soon as a window answers an event or is modal.
    bool OnMouseMove();
    // Whether a modal window stands above the window on the stack, so that
    // the pointer cannot reach it.
    bool IsUnderModal(const KCWindow* window) const;

    // Deletes every loaded window; the loaded list, the stack, the queue and
    // the deferred openings are emptied first.
    void DeleteAll();

    bool IsWalking() const { return m_walking > 0; }

private:
    // Counts a walk; the outermost end inserts the deferred openings.
    class Walk {
    public:
        explicit Walk(KCWindowManager* manager) : m_manager(manager) { ++m_manager->m_walking; }
        ~Walk();
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
    private:
        KCWindowManager* m_manager;
    };

    void Insert(KCWindow* window);
    void ActivationPass();
    void OpenNextQueued();
    void Send(const std::string& text);
    void InsertDeferred();
    void RemoveFromStack(KCWindow* window);

    int m_walking = 0;
};
