#pragma once
// The tutorial: which step windows belong to which level, and the one step
// shown now. Built once at start-up from the levels of the tutorial packs
// (each level's tutorial folder, filtered by the edition's postfix); shows
// one step at a time and ends the tutorial when the level unloads or the
// player starts the real game.
#include <deque>
#include <map>
#include <string>

class KCPackManager;
class KCWindowManager;
class gcWindow_TutorialStep;

class gcTutorialManager {
public:
    // The single manager, built on first use.
    static gcTutorialManager& Instance();

    // Loads every step window of every level of the tutorial packs (in pack
    // and level order) whose file passes the postfix filter, and maps each
    // level's "name" to its steps' window names. A file that is not a step
    // window is logged and skipped. Forgets an earlier build and any shown
    // step.
    void Build(KCPackManager* packs, KCWindowManager* windows, const std::string& postfix);

    // Shows step n of a level. The step already shown is repeated (its end
    // and start commands sent again, its goals re-armed). A level without
    // steps, or n past its last step, only hides the current step (at once);
    // the level and index are then kept.
    void ShowStep(const std::string& level, unsigned n);
    // The step after the current one of the current level.
    void NextStep();
    // Hides the current step at once, forgets it and the level (the index is
    // kept). Used when the level unloads and when the real game starts.
    void Stop();

    // Whether a step file is kept for the postfix: a file name (the text
    // after the resource name's space) without "_" always is; otherwise the
    // text from its first "_" up to its first "." (to the end when it has
    // none or the "." comes first) must equal the postfix exactly, so "_hd" keeps "step2_hd.xml" and
    // drops "step2_sd.xml". Folder names play no part.
    static bool IsStepForPostfix(const std::string& resourceName, const std::string& postfix);

    // Whether the window is the step shown now.
    bool IsCurrent(const gcWindow_TutorialStep* step) const { return step != nullptr && step == m_current; }
    const std::string& CurrentLevel() const { return m_level; }
    unsigned CurrentIndex() const { return m_index; }
    gcWindow_TutorialStep* CurrentStep() const { return m_current; }
    // The step window names of a level (empty when it has none).
    const std::deque<std::string>& StepsOf(const std::string& level) const;

    // Forgets the map and the current step (the windows stay loaded).
    void Clear();
    // A step window that is being destroyed is forgotten.
    void Forget(const gcWindow_TutorialStep* step);

private:
    gcTutorialManager() = default;
    void HideCurrent();

    KCWindowManager* m_windows = nullptr;
    gcWindow_TutorialStep* m_current = nullptr;
    std::map<std::string, std::deque<std::string>> m_steps;
    std::string m_level;
    unsigned m_index = 0;
};
