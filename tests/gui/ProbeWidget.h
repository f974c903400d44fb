#pragma once
// A widget for tests of the tree: it logs every call by its name, answers
// each walk with the code set for it (0: null) and may report a texture.
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/gui/KC_GUI_OBJECT.h"
#include "engine/gui/KelGuiXml.h"

namespace KELTest {

class ProbeWidget : public KEL::KC_GUI_OBJECT {
public:
    ProbeWidget(int id, std::string name, std::vector<std::string>* log) : KC_GUI_OBJECT(id), name(std::move(name)), log(log) {}

    std::string name;
    std::vector<std::string>* log;
    int releaseCode = 0, pressCode = 0, moveCode = 0, updateCode = 0;
    bool answerZero = false;  // answer the record even with code 0
    KS_TEXTURE* texture = nullptr;
    int sizeW = -1, sizeH = -1;

    KS_GUI_EVENT* OnRelease() override { return Answer("release", releaseCode); }
    KS_GUI_EVENT* OnPress() override { return Answer("press", pressCode); }
    KS_GUI_EVENT* OnMove() override { return Answer("move", moveCode); }
    KS_GUI_EVENT* Update() override { return Answer("update", updateCode); }
    void Draw() override { Log("draw"); }
    KS_TEXTURE* GetTexture() override { return texture; }
    void SetSize(int w, int h) override {
        sizeW = w;
        sizeH = h;
    }

    // Attaches a new probe as the last child.
    ProbeWidget* Add(int id, const std::string& childName) {
        auto* child = new ProbeWidget(id, childName, log);
        Attach(child);
        return child;
    }

private:
    void Log(const char* what) {
        if (log != nullptr) log->push_back(name + ":" + what);
    }
    KS_GUI_EVENT* Answer(const char* what, int code) {
        Log(what);
        event.code = code;
        return code != 0 || answerZero ? &event : nullptr;
    }
};

// "PROBE" elements: "ID" required, "NAME" optional, then the common keys.
inline std::vector<std::string>* g_ProbeLog = nullptr;
inline KEL::KC_GUI_OBJECT* LoadProbe(const pugi::xml_node& node) {
    if (!KEL::HasGuiKeys(node, {"ID"})) return nullptr;
    auto* probe = new ProbeWidget(KEL::GuiInt(node, "ID"), node.attribute("NAME").value(), g_ProbeLog);
    KEL::ReadGuiObjectCommon(probe, node);
    return probe;
}

}  // namespace KELTest
