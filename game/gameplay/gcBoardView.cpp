/*
 * Lays out and draws what surrounds the puzzle's cells, with sizes from the board settings and
 * looks from the "ambient" document. gcBoardView::Load needs settings already filled in for the
 * level and hands the document's children to the part loaders, stopping at the first failure.
 * Restore then takes the textures and fits the frame and the strips to the board again.
 * gcBoardView::Draw covers the frame, the mistakes panel and the money; the block tiles, ear
 * strips and highlight are left to separate calls.
 */
#include "game/gameplay/gcBoardView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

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
    // The allowance is the frame's own computed size, read after frame.Restore and before Layout.
    // With a computed width of 40 and a board 300 wide the request is max(40, 300 + 20) = 320.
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

// A negative shift is a gap, so neighbouring tiles overlap by the gap they share. With a tile 108
// wide, a shift of -4 and a board 256 wide, column 2 starts 208 from the corner and keeps 256 -
// 208 = 48. Block.width and block.height must hold the full tile size when this is called.
gcBoardBorder::Tile gcBoardBorder::BlockTile(int column, int row) const {
    Tile tile;
    if (board == nullptr) return tile;
    tile.x = board->cornerX + static_cast<float>(column) * (block.width + static_cast<float>(board->shiftX));
    tile.y = board->cornerY + static_cast<float>(row) * (block.height + static_cast<float>(board->shiftY));
    tile.width = block.width;
    tile.height = block.height;
    // A sprite without a size (no texture yet) is left as it is.
    if (block.width > 0.0f) {
        const float right = board->cornerX + static_cast<float>(board->boardWidth);
        tile.width = std::max(0.0f, std::min(block.width, right - tile.x));
    }
    if (block.height > 0.0f) {
        const float bottom = board->cornerY + static_cast<float>(board->boardHeight);
        tile.height = std::max(0.0f, std::min(block.height, bottom - tile.y));
    }
    return tile;
}

// One sprite serves every tile: its transform is moved along and its quad is changed for cut
// tiles, so both are saved here and put back.
void gcBoardBorder::DrawBlocks() {
    if (board == nullptr || block.mesh.transform == nullptr) return;
    KS_TRANSFORM3& t = *block.mesh.transform;
    const KS_TRANSFORM3 saved = t;
    const float fullWidth = block.width;
    const float fullHeight = block.height;
    KS_VERTEX fullVertices[4];
    std::copy(std::begin(block.vertexArray), std::end(block.vertexArray), std::begin(fullVertices));
    t.parent = nullptr;
    t.rotation = KS_VECTOR3{};
    t.scale = KS_VECTOR3{1.0f, 1.0f, 1.0f};
    for (int i = 0; i < board->blockColumns; ++i) {
        for (int j = 0; j < board->blockRows; ++j) {
            const Tile tile = BlockTile(i, j);
            if (tile.width <= 0.0f && fullWidth > 0.0f) continue;
            if (tile.height <= 0.0f && fullHeight > 0.0f) continue;
            const bool cut = tile.width != fullWidth || tile.height != fullHeight;
            if (cut) {
                // The tile's left and top part: the quad and its texture
                // coordinates shrink together.
                block.SetSize(tile.width, tile.height);
                // Corner 0 stays and the opposite corner 2 moves towards it in proportion: for 48
                // of 108 and u from 0 to 0.9, the new u is 0.4.
                const float u0 = fullVertices[0].u;
                const float v0 = fullVertices[0].v;
                const float u = u0 + (fullVertices[2].u - u0) * (tile.width / fullWidth);
                const float v = v0 + (fullVertices[2].v - v0) * (tile.height / fullHeight);
                block.SetUV(0, u0, v0);
                block.SetUV(1, u, v0);
                block.SetUV(2, u, v);
                block.SetUV(3, u0, v);
            }
            t.position = KS_VECTOR3{tile.x, tile.y, 0.0f};
            block.Draw();
            if (cut) {
                // The full size must be back before the next turn, since BlockTile works out
                // position and cut from it. The saved vertices bring back corners and texture
                // coordinates together.
                block.width = fullWidth;
                block.height = fullHeight;
                std::copy(std::begin(fullVertices), std::end(fullVertices), std::begin(block.vertexArray));
            }
        }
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
        // Written after the child is read, so the strip's fixed hot spot wins over whatever the
        // sprite's Load left there.
        sprite.hotSpot = hotSpots[i];
        sprite.SetHotSpot(0.0f, 0.0f, hotSpots[i]);
        // The sprites point at this strip's own transform, so the strip must stay at its address
        // while they are in use.
        if (sprite.mesh.transform != nullptr) sprite.mesh.transform->parent = &transform;
    }
    return true;
}

void gcEarStrip::SetSize(float width, float height) {
    background.SetSize(width, height);
    background.UpdateTexCoords();
    FitSticks(height);
}

void gcEarStrip::FitSticks(float depth) {
    // The separators run across the whole strip, however deep the level's
    // clues make it.
    for (KEL::G_SPRITE* separator : {&stick, &stickBlock}) {
        if (separator->width > 0.0f && depth > 0.0f) {
            separator->SetSize(separator->width, depth);
        }
    }
}

void gcEarStrip::Restore() {
    const float w = background.width;
    const float h = background.height;
    background.Restore();
    stick.Restore();
    stickBlock.Restore();
    // The texture's own size must not replace the strip's.
    if (w > 0.0f && h > 0.0f) SetSize(w, h);
    // SetSize has done this already when both sizes are positive; this call covers a strip with a
    // depth but no width. The hot spots follow once the separators have their final size.
    FitSticks(h);
    stick.SetHotSpot(0.0f, 0.0f, stick.hotSpot);
    stickBlock.SetHotSpot(0.0f, 0.0f, stickBlock.hotSpot);
}

void gcEarStrip::Release() {
    background.Release();
    stick.Release();
    stickBlock.Release();
}

// A block line takes half the shift before its separator and half after it, which centres the
// separator in the gap. With 12 cells of 20, blocks of 5 and a halfShift of -2, block separators
// stand at 2, 106, 210 and 254.
void gcEarStrip::Draw() {
    background.Draw();
    float p = 0.0f;
    for (int i = 0; i <= cellCount; ++i) {
        // With blocks the far end is a block boundary too, also after a last
        // block that is not full: its separator stands in the closing gap.
        const int counted = blocksFromFarEnd ? cellCount - i : i;
        // For 12 cells in blocks of 5 the block lines are i = 0, 5, 10 and 12, or 0, 2, 7 and 12
        // when counted from the far end. Without blocks the first line alone gets a block
        // separator, and the modulo is not reached.
        if (i == 0 || (blockSize != 0 && (counted % blockSize == 0 || i == cellCount))) {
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
    // Reached on success and failure alike, as the chain above has no early return. The loaders
    // get nodes of this document and must not keep them past this call.
    KEL::g_ResourceManager->ReleaseXml(document);
    return loaded;
}

// Returns true even without the node: the frame's data is optional, while the tile sprite is taken
// from the board either way.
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
    float leftDepth = static_cast<float>(std::strtol(left.attribute("size").as_string(), nullptr, 10));
    float upDepth = static_cast<float>(std::strtol(up.attribute("size").as_string(), nullptr, 10));
    // A level that lays out its own clues gives strips as deep as its most
    // numbers in a row and in a column.
    if (board->clues.given) {
        leftDepth = static_cast<float>(board->clues.rowDepth);
        upDepth = static_cast<float>(board->clues.columnDepth);
    }
    // The left strip runs along the board's height, so it takes the vertical values. SetSize comes
    // after Load, because reading the background may give it another size.
    if (!leftEar.Load(left, static_cast<float>(board->shiftY) * 0.5f, board->cellHeight, board->rows,
                      board->blockHeight) ||
        !upEar.Load(up, static_cast<float>(board->shiftX) * 0.5f, board->cellWidth, board->columns,
                    board->blockWidth)) {
        return false;
    }
    upEar.SetSize(static_cast<float>(board->boardWidth), upDepth);
    upEar.transform.position = KS_VECTOR3{board->cornerX, board->cornerY, 0.0f};
    leftEar.SetSize(static_cast<float>(board->boardHeight), leftDepth);
    // The quarter turn makes the strip's x run up the screen and its upper side face left: a point
    // (x, -d) lands at (-d, -x) from the pivot. Hence the pivot is the board's bottom-left corner.
    leftEar.transform.position =
        KS_VECTOR3{board->cornerX, board->cornerY + static_cast<float>(board->boardHeight), 0.0f};
    leftEar.transform.rotation.z = -kQuarterTurn;
    leftEar.blocksFromFarEnd = true;
    return true;
}

bool gcBoardView::LoadHighlight(const pugi::xml_node& node) {
    return highlight.Load(node, *board);
}

bool gcBoardView::LoadMoneyCounter(const pugi::xml_node& node) {
    // Hidden first, so that a failed load does not leave the counter showing with an earlier
    // level's layout.
    money.shown = false;
    if (!node || m_links.fonts == nullptr) return false;
    if (!money.style.Load(node, *m_links.fonts)) return false;
    const pugi::xml_attribute pos = node.attribute("pos");
    if (!pos) return false;
    // Starts from the current position, so a number that ParseIntPair does not write keeps its
    // earlier value.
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

// Taken by value, so removing the first token leaves the caller's deque alone. Other first tokens
// are ignored.
void gcBoardView::OnMessage(std::deque<std::string> tokens) {
    if (tokens.empty()) return;
    const std::string first = tokens.front();
    tokens.pop_front();
    if (first == "errors") errors.OnMessage(tokens);
}
