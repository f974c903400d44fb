/*
 * Turns the board's clue runs into print positions and draws them, with a stroke over the crossed
 * ones. Load and SetBoardCorner supply the measures, FitToCell may then override the font and the
 * spacing, and Layout works out one position per run from them. Changed measures therefore show
 * only after the next Layout. The runs belong to the caller: the panel keeps a bare pointer to
 * them until Layout(nullptr).
 */
#include "game/gameplay/gcNumbersPanel.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/KelText.h"
#include "engine/media/KCFont.h"
#include "engine/media/KCFontLibrary.h"
#include "engine/render/KC_MESH.h"

gcNumbersPanel::gcNumbersPanel(int vertical_) : vertical(vertical_) {}

bool gcNumbersPanel::Load(const pugi::xml_node& node, std::int32_t blockShift_, std::int32_t cellSize_,
                          std::int32_t lineCount_, std::int32_t blockSize_) {
    if (!node) return false;
    // The attributes are checked before any member is written, so a node that lacks one leaves the
    // panel as it was.
    for (const char* required : {"font", "font_color", "font_cross", "interval", "shift_first"}) {
        if (!node.attribute(required)) return false;
    }
    fontName = node.attribute("font").as_string();
    colour = static_cast<KS_COLOR>(std::strtoul(node.attribute("font_color").as_string(), nullptr, 16));
    crossedColour = static_cast<KS_COLOR>(std::strtoul(node.attribute("font_cross").as_string(), nullptr, 16));
    interval = KEL::StringToInt(node.attribute("interval").as_string());
    KEL::ParseVector2(&firstShift, node.attribute("shift_first").as_string());
    blockShift = blockShift_;
    cellSize = cellSize_;
    lineCount = lineCount_;
    blockSize = blockSize_;
    crossing.Load(node);
    return true;
}

void gcNumbersPanel::SetBoardCorner(float left, float top) {
    boardLeft = left;
    boardTop = top;
}

// Needs cellSize, so Load must come first. Half a cell puts the number on the middle of its line:
// with cellSize 30 and first 12 the row panel gets the shift (12, 15) and the column panel (15,
// 12).
void gcNumbersPanel::FitToCell(const std::string& font, std::int32_t first, std::int32_t step) {
    fontName = font;
    interval = step;
    const float across = static_cast<float>(cellSize) * 0.5f;
    firstShift = vertical != 0 ? KS_VECTOR2{static_cast<float>(first), across}
                               : KS_VECTOR2{across, static_cast<float>(first)};
    crossing.SetSize(static_cast<float>(step), static_cast<float>(step));
}

void gcNumbersPanel::ResolveFont(const KCFontLibrary* library) {
    font = library != nullptr ? library->Find(fontName) : nullptr;
}

void gcNumbersPanel::Release() {
    font = nullptr;
    crossing.Release();
}

void gcNumbersPanel::Layout(const std::vector<gcNumbers::Runs>* runs) {
    m_runs = runs;
    m_positions.clear();
    if (runs == nullptr) return;
    crossing.Restore();
    m_positions.resize(runs->size());
    // For the row panel with the corner at (200, 100) and the shift (12, 15), the lines start from
    // y 115 and the nearest numbers sit at x 188.
    const float across = vertical != 0 ? std::trunc(boardTop + firstShift.y) : std::trunc(boardLeft + firstShift.x);
    const float nearest =
        vertical != 0 ? std::trunc(boardLeft - firstShift.x) : std::trunc(boardTop - firstShift.y);
    float line = across;
    for (std::size_t i = 0; i < runs->size(); ++i) {
        if (blockSize != 0 && static_cast<std::int64_t>(i) % blockSize == 0) line -= static_cast<float>(blockShift);
        const gcNumbers::Runs& lineRuns = (*runs)[i];
        std::vector<KS_VECTOR2>& places = m_positions[i];
        places.resize(lineRuns.size());
        // The last run sits nearest the board, each earlier one an interval
        // further out.
        float out = nearest;
        for (std::size_t k = lineRuns.size(); k-- > 0;) {
            const KS_VECTOR2 at = vertical != 0 ? KS_VECTOR2{out, line} : KS_VECTOR2{line, out};
            places[k] = at;
            // With an interval of 18 and the nearest number at 188, three runs get 188, 170 and
            // 152, from the last run to the first.
            out -= static_cast<float>(interval);
            gcNumber* run = lineRuns[k];
            // The look, the frame and the timing of the template; its
            // position is an offset from the run's place.
            const bool crossed = run->crossing.playing;
            run->crossing = crossing;
            // The copy replaced the flag with the template's, so the saved one is put back and a
            // stroke that was playing goes on.
            run->crossing.playing = crossed;
            if (run->crossing.mesh.transform != nullptr) {
                run->crossing.mesh.transform->position.x += at.x;
                run->crossing.mesh.transform->position.y += at.y;
            }
        }
        line += static_cast<float>(cellSize);
    }
}

KS_VECTOR2 gcNumbersPanel::RunPosition(std::size_t line, std::size_t run) const {
    if (line >= m_positions.size() || run >= m_positions[line].size()) return {};
    return m_positions[line][run];
}

void gcNumbersPanel::Update() {
    if (m_runs == nullptr) return;
    for (const gcNumbers::Runs& runs : *m_runs) {
        for (gcNumber* run : runs) {
            if (run->crossed) run->crossing.Update();
        }
    }
}

void gcNumbersPanel::DrawNumbers() {
    if (font == nullptr || m_runs == nullptr) return;
    font->colour = colour;
    // The font object comes from a library and may have other users, so its alignment is put back
    // at the end. The colour stays as the last number left it.
    const int alignment = font->alignment;
    font->alignment = 4;
    // The smaller count covers runs that changed after the last Layout: a run without a position
    // is not printed.
    const std::size_t lines = std::min(m_runs->size(), m_positions.size());
    for (std::size_t i = 0; i < lines; ++i) {
        const gcNumbers::Runs& runs = (*m_runs)[i];
        for (std::size_t k = 0; k < runs.size() && k < m_positions[i].size(); ++k) {
            font->colour = runs[k]->crossed ? crossedColour : colour;
            font->Print(m_positions[i][k].x, m_positions[i][k].y, L"%i", runs[k]->length);
        }
    }
    font->alignment = alignment;
}

void gcNumbersPanel::DrawRows() {
    DrawNumbers();
}

void gcNumbersPanel::DrawColumns() {
    DrawNumbers();
}

void gcNumbersPanel::DrawCrossings() {
    if (m_runs == nullptr) return;
    for (const gcNumbers::Runs& runs : *m_runs) {
        for (gcNumber* run : runs) {
            if (run->crossed) run->crossing.Draw();
        }
    }
}
