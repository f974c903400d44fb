/*
 * Maps tutorial levels to the names of their step windows and moves one current step through them.
 * Build loads the windows and fills the map; ShowStep then looks a window up by level and index,
 * hides the old step and opens or queues the new one. NextStep is ShowStep with the remembered
 * level and index plus one, so it does nothing until a step has been shown. The current step is a
 * plain pointer, which a step's destructor clears through Forget.
 */
#include "game/tutorial/gcTutorialManager.h"

#include <cstdio>

#include "engine/windows/KCWindowManager.h"
#include "game/progress/KCLevel.h"
#include "game/progress/KCPack.h"
#include "game/progress/KCPackManager.h"
#include "game/tutorial/gcWindow_TutorialStep.h"

gcTutorialManager& gcTutorialManager::Instance() {
    static gcTutorialManager manager;
    return manager;
}

// For "data/tutorial step2_hd.xml" the file part is "step2_hd.xml", with "_" at 5 and "." at 8, so
// the tail is the 3 characters "_hd".
bool gcTutorialManager::IsStepForPostfix(const std::string& resourceName, const std::string& postfix) {
    const std::size_t space = resourceName.find(' ');
    const std::string file = space == std::string::npos ? resourceName : resourceName.substr(space + 1);
    const std::size_t underscore = file.find('_');
    if (underscore == std::string::npos) return true;
    const std::size_t dot = file.find('.');
    const bool toEnd = dot == std::string::npos || dot < underscore;
    const std::string tail = file.substr(underscore, toEnd ? std::string::npos : dot - underscore);
    return tail == postfix;
}

void gcTutorialManager::Clear() {
    m_steps.clear();
    m_current = nullptr;
    m_level.clear();
    m_index = 0;
}

void gcTutorialManager::Forget(const gcWindow_TutorialStep* step) {
    if (step != nullptr && step == m_current) m_current = nullptr;
}

void gcTutorialManager::Build(KCPackManager* packs, KCWindowManager* windows, const std::string& postfix) {
    Clear();
    m_windows = windows;
    if (packs == nullptr || windows == nullptr) return;
    for (KCPack& pack : packs->GetCategory(KCPack::kTutorial)) {
        for (std::size_t i = 0; i < pack.LevelCount(); ++i) {
            KCLevel* level = pack.LevelAt(i);
            if (level == nullptr) continue;
            std::deque<std::string> names;
            for (const std::string& file : level->tutorialSteps) {
                if (!IsStepForPostfix(file, postfix)) continue;
                KCWindow* window = windows->LoadWindow(file);
                // A null window also fails this cast, so a file that did not load takes the same
                // skip path.
                if (dynamic_cast<gcWindow_TutorialStep*>(window) == nullptr) {
                    std::fprintf(stderr, "Kelvane: \"%s\" is no tutorial step; skipped\n", file.c_str());
                    continue;
                }
                names.push_back(window->name);
            }
            // Levels without a usable step get no entry. A later level with the same name replaces
            // the earlier one's steps.
            if (!names.empty()) m_steps[level->Name()] = std::move(names);
        }
    }
}

const std::deque<std::string>& gcTutorialManager::StepsOf(const std::string& level) const {
    static const std::deque<std::string> none;
    auto it = m_steps.find(level);
    return it != m_steps.end() ? it->second : none;
}

void gcTutorialManager::HideCurrent() {
    if (m_current != nullptr && m_current->shown != 0) m_current->Hide(true);
    m_current = nullptr;
}

void gcTutorialManager::ShowStep(const std::string& level, unsigned n) {
    const std::deque<std::string>& steps = StepsOf(level);
    gcWindow_TutorialStep* step = nullptr;
    if (n < steps.size() && m_windows != nullptr) {
        step = dynamic_cast<gcWindow_TutorialStep*>(m_windows->FindWindow(steps[n]));
    }
    // With three steps, NextStep from index 2 asks for 3 and lands here; the index stays 2.
    if (step == nullptr) {
        HideCurrent();
        return;
    }
    m_level = level;
    m_index = n;
    if (step == m_current) {
        step->Repeat();
        return;
    }
    HideCurrent();
    // Current before it opens: its opening commands may already raise the
    // events it waits for.
    m_current = step;
    if (step->IsInStack()) {
        m_windows->Queue(step->name);
    } else {
        m_windows->Open(step->name, false);
    }
}

void gcTutorialManager::NextStep() {
    if (m_level.empty()) return;
    ShowStep(m_level, m_index + 1);
}

void gcTutorialManager::Stop() {
    HideCurrent();
    // The empty level is what turns later NextStep calls into no-ops.
    m_level.clear();
}
