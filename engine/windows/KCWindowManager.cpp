/*
 * Turns description documents into loaded windows, keeps the opened ones on a layer-sorted stack,
 * and passes updates, drawing and mouse input over that stack. Passes that may run callbacks hold
 * a Walk, which counts nesting in m_walking; while the count is above zero, Open leaves the window
 * in deferred, and the end of the outermost Walk inserts it. Closing starts in the window itself:
 * Update sees its answer, takes it off the stack, renews activation after a modal one and moves
 * the queue on. Only loaded owns windows; the stack, the queue and deferred hold plain pointers to
 * them.
 */
#include "engine/windows/KCWindowManager.h"

#include <algorithm>
#include <cstdio>

#include "engine/gui/KCGUI_Root.h"
#include "engine/gui/KelGuiXml.h"
#include "engine/core/KelEngine.h"
#include "engine/resources/KCResourceManager.h"
#include "engine/windows/KCWindowRegistry.h"
#include "engine/windows/KCWindow_Confirm.h"

namespace {

// The description document by resource name; the fatal load error when it
// is missing or not valid XML.
pugi::xml_document* AcquireDocument(const std::string& resourceName) {
    // Having no resource manager counts as a failed load.
    pugi::xml_document* document =
        KEL::g_ResourceManager != nullptr ? KEL::g_ResourceManager->AcquireXml(resourceName.c_str()) : nullptr;
    if (document == nullptr) KEL::FatalLoadError(resourceName);
    return document;
}

void ReleaseDocument(pugi::xml_document* document) {
    if (KEL::g_ResourceManager != nullptr) KEL::g_ResourceManager->ReleaseXml(document);
}

template <class... Args>
void Call(const Closure<void(Args...)>& closure, Args... args) {
    if (closure.fn != nullptr) closure.fn(closure.object, args...);
}

}  // namespace

KCWindowManager::Walk::~Walk() {
    if (--m_manager->m_walking == 0) m_manager->InsertDeferred();
}

KCWindowManager::KCWindowManager(KCStringTable* strings_, Factory factory_) : strings(strings_), factory(factory_) {}

KCWindowManager::~KCWindowManager() { DeleteAll(); }

bool KCWindowManager::LoadList(const std::string& resourceName) {
    if (factory == nullptr) return false;
    pugi::xml_document* list = AcquireDocument(resourceName);
    LoadList(list->document_element());
    // The element handed to LoadList points into this document, so the release has to wait until
    // the whole list is read.
    ReleaseDocument(list);
    return true;
}

bool KCWindowManager::LoadList(const pugi::xml_node& list) {
    if (factory == nullptr) return false;
    for (pugi::xml_node child : list.children()) {
        // The result is not looked at: a window of unknown type is skipped and the rest of the
        // list still loads.
        if (pugi::xml_attribute file = child.attribute("file")) LoadWindow(file.value());
    }
    return true;
}

KCWindow* KCWindowManager::LoadWindow(const std::string& resourceName) {
    pugi::xml_document* document = AcquireDocument(resourceName);
    KCWindow* window = CreateWindow(*document);
    // The factory is asked only when the registry does not know the type.
    if (window == nullptr && factory != nullptr) window = factory(*document);
    if (window == nullptr) {
        // The type name printed here lives in the document, so the message must come before the
        // release.
        std::fprintf(stderr, "windows: \"%s\": window type \"%s\" is unknown; skipped\n", resourceName.c_str(),
                     document->document_element().attribute("_type").value());
        ReleaseDocument(document);
        return nullptr;
    }
    window->manager = this;
    window->playSound = playSound;
    KEL::LocalizeGuiLabels(window->gui->root, strings);
    loaded.push_back(window);
    ReleaseDocument(document);
    return window;
}

KCWindow* KCWindowManager::CreateWindow(const pugi::xml_document& description) {
    pugi::xml_node element = description.document_element();
    KCWindow* window = KCWindowRegistry::Create(element.attribute("_type").value());
    if (window != nullptr) {
        window->LoadDescription(element);
        window->InitTransforms();
    }
    return window;
}

KCWindow* KCWindowManager::FindWindow(const std::string& name) const {
    for (KCWindow* window : loaded) {
        if (window->name == name) return window;
    }
    return nullptr;
}

KCWindow* KCWindowManager::FindOpenWindow(const std::string& name) const {
    for (KCWindow* window : openStack) {
        if (window->name == name) return window;
    }
    return nullptr;
}

KCWindow* KCWindowManager::Open(const std::string& name, bool instant) {
    KCWindow* window = FindWindow(name);
    if (window == nullptr || window->shown) return window;
    if (!window->resourcesLoaded) window->LoadResources();
    window->Show(instant);
    // A walk may be iterating over openStack, and an insertion would invalidate its iterators. The
    // window is already showing at this point but gets updates, drawing and input only once it is
    // inserted.
    if (m_walking > 0) {
        if (std::find(deferred.begin(), deferred.end(), window) == deferred.end()) deferred.push_back(window);
    } else {
        Insert(window);
    }
    return window;
}

KCWindow_Confirm* KCWindowManager::OpenConfirm(const std::string& name, void* user, void (*answer)(void*, int)) {
    KCWindow* window = FindWindow(name);
    // The cast of a null window is null as well, so one test covers both a missing window and one
    // of another class.
    auto* confirm = dynamic_cast<KCWindow_Confirm*>(window);
    if (confirm == nullptr) {
        std::fprintf(stderr, "windows: \"%s\" is %s; not opened\n", name.c_str(),
                     window == nullptr ? "not loaded" : "not a confirmation window");
        return nullptr;
    }
    Open(name, false);
    // Set even when the box was already shown: Open then changes nothing, and the new answer
    // replaces the old one.
    confirm->answer = {user, answer};
    return confirm;
}

KCWindow* KCWindowManager::Queue(const std::string& name) {
    KCWindow* window = FindWindow(name);
    if (window == nullptr) return nullptr;
    // Tested before the append, since afterwards the queue is never empty. Queueing A and then B
    // opens A at once; when A leaves the stack, it is popped and B opens.
    if (queue.empty()) Open(name, false);
    queue.push_back(window);
    return window;
}

KCWindow* KCWindowManager::UnloadWindow(const std::string& name) {
    KCWindow* window = FindWindow(name);
    if (window != nullptr && window->resourcesLoaded) window->ReleaseResources();
    return window;
}

void KCWindowManager::RemoveFromStack(KCWindow* window) {
    openStack.erase(std::remove(openStack.begin(), openStack.end(), window), openStack.end());
}

void KCWindowManager::Insert(KCWindow* window) {
    Walk walk(this);
    // A closed window still waiting to leave the stack is opened again in
    // its place: it never stands on the stack twice.
    const bool wasListed = std::find(openStack.begin(), openStack.end(), window) != openStack.end();
    RemoveFromStack(window);
    openStack.insert(openStack.begin(), window);
    // The pass runs before the sort, while the modal window still stands at the front: it becomes
    // active and every other window on the stack inactive, whatever their layers.
    if (window->modal) ActivationPass();
    // Being stable, the sort keeps the newest window above the others of its own layer: a new
    // window of layer 0 put before layers 5, 0 ends as 5, new 0, old 0.
    std::stable_sort(openStack.begin(), openStack.end(),
                     [](const KCWindow* a, const KCWindow* b) { return a->layer > b->layer; });
    if (!wasListed) {
        ++openings;
        Send("open." + window->name);
    }
}

void KCWindowManager::ActivationPass() {
    Walk walk(this);
    bool active = true;
    // A copy, so that a callback changing openStack cannot disturb the loop.
    const std::vector<KCWindow*> stack = openStack;
    for (KCWindow* window : stack) {
        if (active) {
            window->active = 1;
            window->OnMouseMove();
            window->OnActivate();
            Call(window->onActivate);
        } else {
            window->active = 0;
            window->OnDeactivate();
            Call(window->onDeactivate);
        }
        // The modal window itself stays active and those below it do not: for A, modal M, B from
        // the top, A and M are active and B is not.
        if (window->modal) active = false;
    }
}

void KCWindowManager::OpenNextQueued() {
    // The queue must not be empty here; Update checks that before the call.
    queue.pop_front();
    if (!queue.empty()) Open(queue.front()->name, false);
}

void KCWindowManager::Send(const std::string& text) { Call(onEvent, text); }

void KCWindowManager::InsertDeferred() {
    while (!deferred.empty()) {
        std::vector<KCWindow*> waiting;
        // Insert holds a Walk of its own, whose end can come back into this function. Swapping the
        // list out first keeps that inner call from inserting the same windows again, and lets it
        // take openings asked for meanwhile.
        waiting.swap(deferred);
        for (KCWindow* window : waiting) {
            // A window hidden again while it waited is dropped.
            if (window->shown) Insert(window);
        }
    }
}

void KCWindowManager::Update() {
    Walk walk(this);
    for (std::size_t i = 0; i < openStack.size(); ++i) {
        KCWindow* window = openStack[i];
        const int answer = window->Update();
        if (answer == WINDOW_UPDATE_CLOSED) {
            // The window leaves before the activation pass, so a closed modal window no longer
            // keeps those below it inactive.
            RemoveFromStack(window);
            Send("close." + window->name);
            if (window->modal) ActivationPass();
            if (!queue.empty() && queue.front() == window) OpenNextQueued();
            // Opened again by a hide callback without the manager: it comes
            // back when the walk ends, as an opening through Open would.
            if (window->shown && std::find(deferred.begin(), deferred.end(), window) == deferred.end()) {
                deferred.push_back(window);
            }
            break;
        }
        if (answer == WINDOW_UPDATE_STOP) break;
    }
}

void KCWindowManager::Draw() {
    // The test comes before the decrement, so the unsigned index runs 2, 1, 0 for three windows
    // and an empty stack draws nothing.
    for (std::size_t i = openStack.size(); i-- > 0;) openStack[i]->Draw();
}

bool KCWindowManager::OnMouseDown(int button) {
    Walk walk(this);
    for (KCWindow* window : openStack) {
        if (window->closed) continue;  // waiting to leave the stack
        if (window->OnMouseDown(button) != 0 || window->modal) return true;
    }
    return false;
}

bool KCWindowManager::OnMouseUp(int button) {
    Walk walk(this);
    for (KCWindow* window : openStack) {
        if (window->closed) continue;
        if (KS_GUI_EVENT* event = window->OnMouseUp(button)) {
            // A window named "menu" with event id 3 sends "click.menu.3".
            Send("click." + window->name + "." + std::to_string(event->id));
            return true;
        }
        if (window->modal) return true;
    }
    return false;
}

bool KCWindowManager::OnMouseMove() {
    Walk walk(this);
    for (KCWindow* window : openStack) {
        if (window->closed) continue;
        if (window->OnMouseMove() != nullptr || window->modal) return true;
    }
    return false;
}

bool KCWindowManager::IsUnderModal(const KCWindow* window) const {
    for (const KCWindow* above : openStack) {
        if (above == window) return false;
        // A closed modal window still waiting to leave covers nothing. For a window that is not on
        // the stack, any unclosed modal window gives true.
        if (!above->closed && above->modal) return true;
    }
    return false;
}

void KCWindowManager::DeleteAll() {
    std::vector<KCWindow*> windows;
    // The lists are emptied before the first delete, so a destructor that looks into the manager
    // finds no window already deleted.
    windows.swap(loaded);
    openStack.clear();
    queue.clear();
    deferred.clear();
    for (KCWindow* window : windows) delete window;
}
