/*
 * Writes small pictures and XML documents to a folder, mounts it, registers the documents by name
 * and builds the digit font, so that a test can begin at LoadLevel. LoadLevel fills the shared
 * board settings first, then the process, then the view, since both of those were built on a
 * pointer to the settings. A test can then call Show and hand its draw calls to DrawFrame, whose
 * recorded draws QuadCentres turns into positions for one picture file. TearDown takes users apart
 * before what they use, while the renderer is still up.
 */
#pragma once
// The board around the cells on the recording renderer: a resources folder
// with small pictures, the gameplay documents "ambient", "numbers" and
// "effects" in the forms the data set uses, a font of the digits in a font
// library, and board settings with a process and a board view linked to
// them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/KCPropertyMap.h"
#include "engine/media/KCFont.h"
#include "engine/media/KCFontLibrary.h"
#include "game/gameplay/gcBoardView.h"
#include "tests/gameplay/PuzzleFixture.h"
#include "tests/media/MediaFixture.h"

namespace PuzzleTest {

// The "ambient" document the fixture writes; tests cut parts out of it.
inline std::string AmbientXml() {
    // The pictures named here are ones SetUp writes, and the font name "digits" is the key under
    // which MakeFont registers its font, so a name changed here has to change there too.
    return R"(<ambient>
  <border ul="frame_c.png" ur="frame_c.png" dl="frame_c.png" dr="frame_c.png" up="frame_h.png" dn="frame_h.png"
          lt="frame_v.png" rt="frame_v.png"/>
  <left_ear size="60"><background TEXTURE="ear.png"/><stick TEXTURE="stick.png"/><stickBlock TEXTURE="stickb.png"/></left_ear>
  <up_ear size="50"><background TEXTURE="ear.png"/><stick TEXTURE="stick.png"/><stickBlock TEXTURE="stickb.png"/></up_ear>
  <highlight vertical="band_v.png" horisontal="band_h.png" shift="0 0"/>
  <error_panel pos="20 30" grid="3 3" interval="4 6" ping="0.3">
    <sprite TEXTURE="mark.png"><HOT_SPOT>HS_UL</HOT_SPOT><ANIMATION grid="1 1" frames="1" fps="1" loop="0"/></sprite>
    <sprite_lock TEXTURE="lock.png"><HOT_SPOT>HS_UL</HOT_SPOT><ANIMATION grid="1 1" frames="1" fps="1"/></sprite_lock>
  </error_panel>
  <sunime fntName="digits" fntColor="FF102030" fntHotSpot="HS_MR" pos="1000 40"/>
</ambient>)";
}

inline std::string NumbersXml() {
    return R"(<numbers>
  <numbersLeft font="digits" font_color="FF2E3B55" font_cross="FFA3ABB5" interval="20" shift_first="16 10"
               TEXTURE="strike.png"><HOT_SPOT>HS_MID</HOT_SPOT><ANIMATION grid="1 1" frames="1" fps="1" loop="0"/></numbersLeft>
  <numbersUp font="digits" font_color="FF2E3B55" font_cross="FFA3ABB5" interval="20" shift_first="10 16"
             TEXTURE="strike.png"><HOT_SPOT>HS_MID</HOT_SPOT><ANIMATION grid="1 1" frames="1" fps="1" loop="0"/></numbersUp>
</numbers>)";
}

class BoardFixture : public KELTest::MediaFixture {
protected:
    void SetUp() override {
        MediaFixture::SetUp();
        struct Picture {
            const char* name;
            int w, h;
        };
        // block.png fits one block of the default layout: five cells of 20 pixels and a gap of 2
        // on either side, 5 * 20 + 2 * 2 = 104.
        for (const Picture& p : {Picture{"frame_c.png", 32, 32}, Picture{"frame_h.png", 8, 32},
                                 Picture{"frame_v.png", 32, 8}, Picture{"ear.png", 16, 16},
                                 Picture{"stick.png", 2, 40}, Picture{"stickb.png", 4, 50},
                                 Picture{"band_v.png", 20, 4}, Picture{"band_h.png", 4, 20},
                                 Picture{"mark.png", 30, 20}, Picture{"lock.png", 30, 20},
                                 Picture{"strike.png", 16, 4}, Picture{"block.png", 104, 104},
                                 Picture{"y.png", 20, 20}, Picture{"n.png", 20, 20}}) {
            WritePng(p.name, p.w, p.h);
        }
        // Written from the member, not from AmbientXml(), so a derived fixture that edits
        // `ambient` before calling this SetUp gets its own document. Later edits of the member do
        // not reach the file by themselves.
        folder.Write("ambient.xml", ambient);
        folder.Write("numbers.xml", NumbersXml());
        Mount();
        documents.SetString("ambient", "ambient.xml");
        documents.SetString("numbers", "numbers.xml");
        // A failed ASSERT leaves only MakeFont, but gtest then skips the test body and still runs
        // TearDown, which is why TearDown checks fontTexture for null.
        MakeFont();
    }
    void TearDown() override {
        // The process and the view hold pointers to the board, the documents and the fonts, so
        // they go first.
        process.reset();
        view.reset();
        // The library's entry is the raw pointer to `font`; it has to go before the font is
        // destroyed, or the map would be left dangling.
        fonts.fonts.clear();
        font.reset();
        if (fontTexture != nullptr) renderer.ReleaseTexture(fontTexture);
        // The frame delta is a global, so a value set by one test would otherwise carry over into
        // the next.
        KEL::g_FrameDelta = 0.0f;
        MediaFixture::TearDown();
    }

    // Digits 8 x 12 each, side by side in a 128 x 16 texture.
    void MakeFont() {
        std::string xml = R"(<font><common lineHeight="12" base="10" scaleW="128" scaleH="16"/><chars>)";
        for (int d = 0; d < 10; ++d) {
            // '0' + d is an int, so the id is written as the character code: the digit 3 gets id
            // 51 and x 24.
            xml += "<char id=\"" + std::to_string('0' + d) + "\" x=\"" + std::to_string(d * 8) +
                   "\" y=\"0\" width=\"8\" height=\"12\" xadvance=\"8\"/>";
        }
        // Code 43 is the plus sign, placed right after the ten digits at 10 * 8 = 80.
        xml += "<char id=\"43\" x=\"80\" y=\"0\" width=\"8\" height=\"12\" xadvance=\"8\"/></chars></font>";
        pugi::xml_document description;
        ASSERT_TRUE(description.load_string(xml.c_str()));
        fontTexture = renderer.CreateTexture(128, 16);
        font = std::make_unique<KCFont>();
        ASSERT_TRUE(font->Load(&description, fontTexture, 64));
        fonts.fonts["digits"] = font.get();
    }

    // Loads the picture as a level with the layout, then its board view;
    // the view's result.
    bool LoadLevel(const std::vector<std::string>& picture, const Layout& layout = {}) {
        std::string xml = LevelXml(picture, layout);
        // 29 is the length of the path being replaced. If LevelXml stopped writing that path, find
        // would give npos and replace would throw.
        xml.replace(xml.find("data/share/gameplay block.png"), 29, "block.png");
        if (!level.load_string(xml.c_str())) return false;
        if (!board.Load(level.document_element().child("settings"))) return false;
        if (!process->Load(level.document_element().child("gElements"))) return false;
        process->OnLevelStarted();
        return view->Load();
    }

    void Show() {
        board.blockSprite.Restore();
        process->Show();
        view->Restore();
    }

    // The draws of one frame of `draw`.
    template <class F>
    std::vector<KEL::KS_RECORDED_DRAW> DrawFrame(F draw) {
        EXPECT_EQ(renderer.BeginFrame(), 1);
        // Cleared after BeginFrame and collected after EndFrame, so draws recorded at the start of
        // the frame are left out and those that come only at its end are kept.
        dev->draws.clear();
        draw();
        renderer.EndFrame();
        std::vector<KEL::KS_RECORDED_DRAW> out;
        out.swap(dev->draws);
        return out;
    }

    // The centre of every quad drawn with the texture of the named file.
    std::vector<KS_VECTOR2> QuadCentres(const std::vector<KEL::KS_RECORDED_DRAW>& draws, const std::string& file) {
        KCResource* r = manager.Find(file.c_str());
        std::vector<KS_VECTOR2> centres;
        for (const KEL::KS_RECORDED_DRAW& d : draws) {
            // A file the manager does not know, or has not loaded, gives an empty list, just like
            // one that was not drawn.
            const auto* texture = r != nullptr ? (r->loaded ? static_cast<const KS_TEXTURE*>(r->data) : nullptr) : nullptr;
            if (texture == nullptr || d.texture != texture->texture) continue;
            // Four vertices make a quad, and vertices i and i + 2 are opposite corners: (10, 20)
            // and (40, 40) give the centre (25, 30).
            for (std::size_t i = 0; i + 3 < d.vertices.size(); i += 4) {
                centres.push_back({(d.vertices[i].x + d.vertices[i + 2].x) * 0.5f,
                                   (d.vertices[i].y + d.vertices[i + 2].y) * 0.5f});
            }
        }
        return centres;
    }

    std::string ambient = AmbientXml();
    KCPropertyMap documents;
    KCFontLibrary fonts;
    std::unique_ptr<KCFont> font;
    KS_TEXTURE* fontTexture = nullptr;
    KCEventDispatcher dispatcher;
    gcBoardSettings board;
    // Holds the addresses of members declared above. The process and the view take these links and
    // the board in their initialisers, so the order of declaration matters.
    gcGameplayLinks links{&documents, &fonts, nullptr, nullptr};
    std::unique_ptr<gcProcess> process = std::make_unique<gcProcess>(dispatcher, &board, links);
    std::unique_ptr<gcBoardView> view = std::make_unique<gcBoardView>(dispatcher, &board, links);
    pugi::xml_document level;
};

}  // namespace PuzzleTest
