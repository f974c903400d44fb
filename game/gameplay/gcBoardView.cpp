#include "game/gameplay/gcBoardView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/KelEngine.h"
#include "engine/core/KelText.h"
#include "engine/media/KCFont.h"
#include "engine/render/KC_MESH.h"
#include "engine/resources/KCResourceManager.h"
#include "game/gameplay/gcBoardSettings.h"

namespace {
constexpr float kQuarterTurn = 1.57079632679489662f;
}

// ---- border ----

void gcBoardBorder::Restore() {
    block.Restore();
    frame.Restore();
    if (board == nullptr) return;
    const float cw = frame.computedWidth;
    const float ch = frame.computedHeight;
    frame.requestedWidth = std::max(cw, static_cast<float>(board->boardWidth) + std::trunc(cw / 2.0f));
    frame.requestedHeight = std::max(ch, static_cast<float>(board->boardHeight) + std::trunc(ch / 2.0f));
    frame.Layout();
}

void gcBoardBorder::Release() {
    block.Release();
    frame.Release();
}

void gcBoardBorder::DrawBlocks() {
    if (board == nullptr || block.mesh.transform == nullptr) return;
    KS_TRANSFORM3& t = *block.mesh.transform;
    const KS_TRANSFORM3 saved = t;
    t.parent = nullptr;
    t.rotation = KS_VECTOR3{};
    t.scale = KS_VECTOR3{1.0f, 1.0f, 1.0f};
    float x = board->cornerX;
    for (int i = 0; i < board->blockColumns; ++i) {
        float y = board->cornerY;
        for (int j = 0; j < board->blockRows; ++j) {
            t.position = KS_VECTOR3{x, y, 0.0f};
            block.Draw();
            y += block.height + static_cast<float>(board->shiftY);
        }
        x += block.width + static_cast<float>(board->shiftX);
    }
    t = saved;
}

// ---- ear strip ----

gcEarStrip::gcEarStrip() {
    background.hotSpot = 6;
    stick.hotSpot = 7;
    stickBlock.hotSpot = 7;
}

bool gcEarStrip::Load(const pugi::xml_node& node, float halfShift_, int cellSize_, int cellCount_, int blockSize_) {
    if (!node) return false;
    halfShift = halfShift_;
    cellSize = cellSize_;
    cellCount = cellCount_;
    blockSize = blockSize_;
    const std::pair<const char*, KEL::G_SPRITE*> parts[] = {
        {"background", &background}, {"stick", &stick}, {"stickBlock", &stickBlock}};
    const int hotSpots[] = {6, 7, 7};
    for (int i = 0; i < 3; ++i) {
        KEL::G_SPRITE& sprite = *parts[i].second;
        if (const pugi::xml_node child = node.child(parts[i].first)) sprite.Load(child);
        sprite.hotSpot = hotSpots[i];
        sprite.SetHotSpot(0.0f, 0.0f, hotSpots[i]);
        if (sprite.mesh.transform != nullptr) sprite.mesh.transform->parent = &transform;
    }
    return true;
}

void gcEarStrip::SetSize(float width, float height) {
    background.SetSize(width, height);
    background.UpdateTexCoords();
}

void gcEarStrip::Restore() {
    const float w = background.width;
    const float h = background.height;
    background.Restore();
    stick.Restore();
    stickBlock.Restore();
    // The texture's own size must not replace the strip's.
    if (w > 0.0f && h > 0.0f) SetSize(w, h);
    stick.SetHotSpot(0.0f, 0.0f, stick.hotSpot);
    stickBlock.SetHotSpot(0.0f, 0.0f, stickBlock.hotSpot);
}

void gcEarStrip::Release() {
    background.Release();
    stick.Release();
    stickBlock.Release();
}

void gcEarStrip::Draw() {
    background.Draw();
    float p = 0.0f;
    for (int i = 0; i <= cellCount; ++i) {
        if (i == 0 || (blockSize != 0 && i % blockSize == 0)) {
            p -= halfShift;
            if (stickBlock.mesh.transform != nullptr) {
                stickBlock.mesh.transform->position = KS_VECTOR3{p, 0.0f, 0.0f};
                stickBlock.Draw();
            }
            p -= halfShift;
        } else if (stick.mesh.transform != nullptr) {
            stick.mesh.transform->position = KS_VECTOR3{p, 0.0f, 0.0f};
            stick.Draw();
        }
        p += static_cast<float>(cellSize);
    }
}

// ---- money ----

void gcMoneyCounter::Draw() {
    if (!shown || style.font == nullptr) return;
    style.font->colour = style.colour;
    style.font->alignment = style.hotSpot;
    style.font->Print(static_cast<float>(x), static_cast<float>(y), L"%i", money);
}

// ---- board view ----

gcBoardView::gcBoardView(KCEventDispatcher& dispatcher, const gcBoardSettings* board_, const gcGameplayLinks& links)
    : board(board_), border(board_), highlight(dispatcher), errors(dispatcher), m_links(links) {}

bool gcBoardView::Load() {
    if (board == nullptr || m_links.documents == nullptr) return false;
    pugi::xml_document* document = AcquireGameplayDocument(*m_links.documents, "ambient");
    const pugi::xml_node root = GameplayDocumentRoot(document);
    const bool loaded = LayoutBorder(root.child("border")) && LoadEars(root) &&
                        LoadHighlight(root.child("highlight")) && errors.Load(root.child("error_panel")) &&
                        LoadMoneyCounter(root.child("sunime"));
    KEL::g_ResourceManager->ReleaseXml(document);
    return loaded;
}

bool gcBoardView::LayoutBorder(const pugi::xml_node& node) {
    if (node) {
        border.frame.Load(node);
        border.frame.transform.position =
            KS_VECTOR3{board->cornerX + static_cast<float>(board->boardWidth / 2),
                       board->cornerY + static_cast<float>(board->boardHeight / 2), 0.0f};
    }
    border.block = board->blockSprite;
    border.block.hotSpot = 0;
    border.block.SetHotSpot(0.0f, 0.0f, 0);
    return true;
}

bool gcBoardView::LoadEars(const pugi::xml_node& root) {
    const pugi::xml_node left = root.child("left_ear");
    const pugi::xml_node up = root.child("up_ear");
    const float leftDepth = static_cast<float>(std::strtol(left.attribute("size").as_string(), nullptr, 10));
    const float upDepth = static_cast<float>(std::strtol(up.attribute("size").as_string(), nullptr, 10));
    if (!leftEar.Load(left, static_cast<float>(board->shiftY) * 0.5f, board->cellHeight, board->rows,
                      board->blockHeight) ||
        !upEar.Load(up, static_cast<float>(board->shiftX) * 0.5f, board->cellWidth, board->columns,
                    board->blockWidth)) {
        return false;
    }
    upEar.SetSize(static_cast<float>(board->boardWidth), upDepth);
    upEar.transform.position = KS_VECTOR3{board->cornerX, board->cornerY, 0.0f};
    leftEar.SetSize(static_cast<float>(board->boardHeight), leftDepth);
    leftEar.transform.position =
        KS_VECTOR3{board->cornerX, board->cornerY + static_cast<float>(board->boardHeight), 0.0f};
    leftEar.transform.rotation.z = -kQuarterTurn;
    return true;
}

bool gcBoardView::LoadHighlight(const pugi::xml_node& node) {
    return highlight.Load(node, *board);
}

bool gcBoardView::LoadMoneyCounter(const pugi::xml_node& node) {
    money.shown = false;
    if (!node || m_links.fonts == nullptr) return false;
    if (!money.style.Load(node, *m_links.fonts)) return false;
    const pugi::xml_attribute pos = node.attribute("pos");
    if (!pos) return false;
    int pair[2] = {money.x, money.y};
    KEL::ParseIntPair(pair, pos.as_string());
    money.x = pair[0];
    money.y = pair[1];
    money.shown = true;
    return true;
}

void gcBoardView::Restore() {
    border.Restore();
    leftEar.Restore();
    upEar.Restore();
    highlight.Restore();
    errors.Restore();
}

void gcBoardView::Release() {
    border.Release();
    leftEar.Release();
    upEar.Release();
    highlight.Release();
    errors.Release();
}

int gcBoardView::Update() {
    errors.Update();
    return 1;
}

void gcBoardView::Draw() {
    border.frame.Draw();
    errors.Draw();
    money.Draw();
}

void gcBoardView::OnMessage(std::deque<std::string> tokens) {
    if (tokens.empty()) return;
    const std::string first = tokens.front();
    tokens.pop_front();
    if (first == "errors") errors.OnMessage(tokens);
}
