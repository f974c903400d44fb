// The data set as built: the rendered art at its sizes, the fonts listed in the
// font list with atlases matching their descriptions, the descriptions of
// sprites, frames and animations naming textures that exist, every text
// key the data set or the game names present in the English string table,
// one name for each control the texts talk about, and pack titles in title
// case.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/contenttools/PngImage.h"

namespace {

using KELTest::PngImage;

// "data/share/gui button.png" -> <Resources>/data/share/gui/button.png
std::string ResourcePath(const std::string& name) {
    const std::size_t space = name.find(' ');
    if (space == std::string::npos) return std::string(KEL_RESOURCES_DIR) + "/" + name;
    return std::string(KEL_RESOURCES_DIR) + "/" + name.substr(0, space) + "/" + name.substr(space + 1);
}

PngImage LoadResourceImage(const std::string& name) {
    PngImage image;
    EXPECT_TRUE(image.Load(ResourcePath(name))) << name;
    return image;
}

pugi::xml_node LoadResourceXml(pugi::xml_document& doc, const std::string& name) {
    const pugi::xml_parse_result result = doc.load_file(ResourcePath(name).c_str());
    EXPECT_TRUE(result) << name << ": " << result.description();
    return doc.document_element();
}

TEST(ContentBuildTest, ArtIsRenderedAtItsSizes) {
    struct Case {
        const char* name;
        int width, height;
    };
    const Case cases[] = {
        {"data/share/gui button.png", 1000, 56},
        {"data/share/gui panel_ul.png", 24, 24}, {"data/share/gui panel_up.png", 16, 24},
        {"data/share/gui panel_ur.png", 24, 24}, {"data/share/gui panel_lt.png", 24, 16},
        {"data/share/gui panel_mid.png", 16, 16}, {"data/share/gui panel_rt.png", 24, 16},
        {"data/share/gui panel_dl.png", 24, 24}, {"data/share/gui panel_dn.png", 16, 24},
        {"data/share/gui panel_dr.png", 24, 24},
        // The board: a block of 5 x 5 cells with its 2-pixel gaps for cells
        // of 24 and of 64; one cell and 4 x 2 frames of a cell drawn at 64
        // (shown at each level's cell size).
        {"data/share/gameplay block.png", 124, 124},
        {"data/share/gameplay block_24.png", 124, 124},
        {"data/share/gameplay block_64.png", 324, 324},
        {"data/share/gameplay selection_yes.png", 64, 64},
        {"data/share/gameplay selection_no.png", 64, 64},
        {"data/share/gameplay cell_square.png", 256, 128},
        {"data/share/gameplay cell_cross.png", 256, 128},
        {"data/share/gameplay cell_shine.png", 256, 128},
        {"data/share/gameplay coin.png", 96, 24},
        {"data/share/gameplay hint_star.png", 128, 32},
        {"data/share/gameplay frame_ul.png", 4, 4}, {"data/share/gameplay frame_up.png", 4, 4},
        {"data/share/gameplay frame_dr.png", 4, 4},
        {"data/share/gameplay ear.png", 8, 8},
        {"data/share/gameplay stick.png", 2, 206}, {"data/share/gameplay stick_block.png", 2, 206},
        {"data/share/gameplay highlight_h.png", 4, 24}, {"data/share/gameplay highlight_v.png", 24, 4},
        {"data/share/gameplay mistake.png", 128, 32}, {"data/share/gameplay mistake_lock.png", 32, 32},
        {"data/share/gameplay mistakes_panel.png", 128, 176},
        {"data/share/gameplay strike.png", 48, 48},
        {"data/share/particles dot.png", 32, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PngImage image = LoadResourceImage(c.name);
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
    }
}

// A level screen's paper runs down to the screen's bottom edge as it runs
// everywhere else: each pack's background column repeats its 32-pixel
// squares over its last rows too, with no band of its own along the edge.
TEST(ContentBuildTest, EveryPacksBoardPaperIsTheSameSquaresDownToTheBottomEdge) {
    int packs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(KEL_RESOURCES_DIR)) {
        const std::filesystem::path file = entry.path() / "image" / "background.png";
        if (!std::filesystem::exists(file)) continue;
        ++packs;
        SCOPED_TRACE(file.string());
        PngImage image;
        ASSERT_TRUE(image.Load(file.string()));
        ASSERT_EQ(image.height, 768);
        constexpr int kSquare = 32;
        int differing = 0;
        for (int y = image.height - kSquare; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                for (int c = 0; c < 4; ++c) {
                    const auto at = [&](int row) {
                        return image.rgba[(static_cast<std::size_t>(row) * static_cast<std::size_t>(image.width) +
                                           static_cast<std::size_t>(x)) * 4 + static_cast<std::size_t>(c)];
                    };
                    if (std::abs(at(y) - at(y - kSquare)) > 2) ++differing;
                }
            }
        }
        EXPECT_EQ(differing, 0);
    }
    EXPECT_EQ(packs, 6);  // five packs and the tutorial
}

TEST(ContentBuildTest, ArtIsOpaqueOrSeeThroughWhereItMustBe) {
    struct Probe {
        const char* name;
        int x, y;
        int minAlpha, maxAlpha;
    };
    const Probe probes[] = {
        {"data/share/gameplay block.png", 0, 0, 255, 255},         // the tile covers its block
        {"data/share/gameplay block.png", 123, 123, 255, 255},
        {"data/share/gameplay selection_yes.png", 32, 32, 1, 254},  // the cell shows through
        {"data/share/gameplay selection_no.png", 32, 32, 1, 254},
        {"data/share/gameplay selection_no.png", 0, 0, 0, 0},
        {"data/share/gameplay cell_square.png", 32, 32, 255, 255},   // centre of the first frame
        {"data/share/gameplay cell_square.png", 240, 112, 255, 255}, // last frame: nearly the cell
        {"data/share/gameplay cell_square.png", 200, 32, 0, 0},      // fourth frame: still growing
        {"data/share/gameplay cell_cross.png", 48, 16, 0, 0},        // first frame: one stroke begun
        {"data/share/gameplay cell_cross.png", 224, 96, 255, 255},   // last frame: both strokes
        {"data/share/gameplay frame_up.png", 2, 2, 255, 255},       // the frame line is solid
        {"data/share/gameplay highlight_h.png", 2, 12, 1, 80},      // the bands are faint
        {"data/share/gameplay mistakes_panel.png", 64, 88, 255, 255},
        {"data/share/particles dot.png", 16, 16, 250, 255},         // soft round dot
        {"data/share/particles dot.png", 0, 0, 0, 0},
        {"data/share/gui button.png", 100, 28, 255, 255},           // every frame has a body
        {"data/share/gui button.png", 900, 28, 255, 255},
        {"data/share/gui button.png", 0, 0, 0, 0},                  // rounded corners
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(std::string(p.name) + " at " + std::to_string(p.x) + "," + std::to_string(p.y));
        const PngImage image = LoadResourceImage(p.name);
        ASSERT_TRUE(p.x < image.width && p.y < image.height);
        EXPECT_GE(image.Alpha(p.x, p.y), p.minAlpha);
        EXPECT_LE(image.Alpha(p.x, p.y), p.maxAlpha);
    }
}

// A font description and its atlas agree: size, and every glyph inside it.
// Without `only` the font holds the whole character set, else exactly the
// characters of `only`.
void ExpectFontMatchesAtlas(const std::string& xmlName, const std::string& textureName, bool gameForm,
                            const std::string& only = "") {
    SCOPED_TRACE(xmlName);
    pugi::xml_document doc;
    const pugi::xml_node font = LoadResourceXml(doc, xmlName);
    ASSERT_STREQ(font.name(), "font");
    EXPECT_EQ(static_cast<bool>(font.child("info")), gameForm);
    EXPECT_EQ(static_cast<bool>(font.child("kernings")), gameForm);
    const PngImage atlas = LoadResourceImage(textureName);
    const pugi::xml_node common = font.child("common");
    EXPECT_GT(common.attribute("lineHeight").as_int(), 0);
    EXPECT_EQ(common.attribute("scaleW").as_int(), atlas.width);
    EXPECT_EQ(common.attribute("scaleH").as_int(), atlas.height);
    const std::string page = font.child("pages").first_child().attribute("file").value();
    EXPECT_EQ(page, textureName.substr(textureName.find(' ') + 1));

    int glyphs = 0;
    bool question = false;
    bool space = false;
    std::string ids;
    for (pugi::xml_node c : font.child("chars").children("char")) {
        ++glyphs;
        const unsigned id = c.attribute("id").as_uint();
        ids += static_cast<char>(id < 128 ? id : '#');
        question = question || id == '?';
        space = space || id == ' ';
        EXPECT_LE(c.attribute("x").as_int() + c.attribute("width").as_int(), atlas.width) << id;
        EXPECT_LE(c.attribute("y").as_int() + c.attribute("height").as_int(), atlas.height) << id;
    }
    if (!only.empty()) {
        EXPECT_EQ(ids, only);
        return;
    }
    // Basic Latin, the Latin-1 letters and the Cyrillic block.
    EXPECT_EQ(glyphs, 95 + 62 + 96);
    EXPECT_TRUE(question);
    EXPECT_TRUE(space);
}

TEST(ContentBuildTest, FontListNamesFontsWhoseAtlasesMatchTheirDescriptions) {
    pugi::xml_document list;
    LoadResourceXml(list, "data/share/font fonts.xml");
    const pugi::xml_node fonts = list.child("fonts");
    ASSERT_TRUE(fonts);
    int listed = 0;
    int clues = 0;
    for (pugi::xml_node f : fonts.children()) {
        ++listed;
        ASSERT_TRUE(f.attribute("name") && f.attribute("texture") && f.attribute("xml"));
        // The clue fonts print nothing but run lengths: the digits alone.
        const bool clue = std::string(f.attribute("name").value()).rfind("clue_", 0) == 0;
        ExpectFontMatchesAtlas(f.attribute("xml").value(), f.attribute("texture").value(), true,
                               clue ? "0123456789" : "");
        if (clue) ++clues;
    }
    EXPECT_EQ(listed, 4 + 8);  // and a clue font for each of the 8 cell sizes
    EXPECT_EQ(clues, 8);
    ExpectFontMatchesAtlas("data/share/font gui_16.xml", "data/share/font gui_16.png", false);
}

TEST(ContentBuildTest, DescriptionsNameTexturesThatExist) {
    pugi::xml_document panelDoc;
    const pugi::xml_node panel = LoadResourceXml(panelDoc, "data/share/gui panel.xml");
    for (const char* piece : {"ul", "up", "ur", "rt", "dr", "dn", "dl", "lt", "mid"}) {
        EXPECT_TRUE(std::filesystem::exists(ResourcePath(panel.attribute(piece).value()))) << piece;
    }

    pugi::xml_document boardDoc;
    const pugi::xml_node board = LoadResourceXml(boardDoc, "data/share/gameplay board_sprites.xml");
    for (const char* sprite : {"block", "selection_yes", "selection_no"}) {
        const std::string texture = board.child(sprite).attribute("TEXTURE").value();
        EXPECT_TRUE(std::filesystem::exists(ResourcePath(texture))) << sprite;
    }

    // Each reveal animation's grid cuts its texture into frames of one cell (64).
    pugi::xml_document animDoc;
    const pugi::xml_node animations = LoadResourceXml(animDoc, "data/share/gameplay cell_animations.xml");
    for (const char* name : {"square", "cross"}) {
        SCOPED_TRACE(name);
        const pugi::xml_node a = animations.find_child_by_attribute("name", name);
        ASSERT_TRUE(a);
        const PngImage image = LoadResourceImage(a.attribute("TEXTURE").value());
        const pugi::xml_node anim = a.child("ANIMATION");
        int columns = 0;
        int rows = 0;
        ASSERT_EQ(std::sscanf(anim.attribute("grid").value(), "%d %d", &columns, &rows), 2);
        EXPECT_EQ(image.width, columns * 64);
        EXPECT_EQ(image.height, rows * 64);
        EXPECT_EQ(anim.attribute("frames").as_int(), columns * rows);
    }
}

// Every picture the gameplay documents name exists; the cell animations of
// "effects" have frames of one cell.
TEST(ContentBuildTest, GameplayDocumentsNamePicturesThatExist) {
    for (const char* name : {"effects", "numbers", "ambient", "check_mode", "hint_button", "pause_button",
                             "reset_selection", "store_button"}) {
        SCOPED_TRACE(name);
        pugi::xml_document doc;
        const pugi::xml_node root = LoadResourceXml(doc, std::string("data/share/gameplay ") + name + ".xml");
        ASSERT_TRUE(root);
        int named = 0;
        for (pugi::xpath_node found : root.select_nodes("descendant-or-self::*/@*")) {
            const std::string value = found.attribute().value();
            if (value.rfind("data/share/", 0) != 0) continue;
            ++named;
            EXPECT_TRUE(std::filesystem::exists(ResourcePath(value))) << value;
        }
        EXPECT_GT(named, 0);
    }
    pugi::xml_document effects;
    const pugi::xml_node animations = LoadResourceXml(effects, "data/share/gameplay effects.xml").child("animations");
    for (const char* name : {"square", "cross", "end_level"}) {
        SCOPED_TRACE(name);
        const pugi::xml_node a = animations.find_child_by_attribute("name", name);
        ASSERT_TRUE(a);
        const PngImage image = LoadResourceImage(a.attribute("TEXTURE").value());
        int columns = 0;
        int rows = 0;
        ASSERT_EQ(std::sscanf(a.child("ANIMATION").attribute("grid").value(), "%d %d", &columns, &rows), 2);
        EXPECT_EQ(image.width / columns, 64);
        EXPECT_EQ(image.height / rows, 64);
    }
    for (const char* name : {"hint", "money"}) EXPECT_TRUE(animations.find_child_by_attribute("name", name)) << name;
}

// The rules document writes every value out, "max_hints" included.
TEST(ContentBuildTest, GameplaySettingsWriteEveryRule) {
    pugi::xml_document doc;
    const pugi::xml_node root = LoadResourceXml(doc, "data/share/gameplay settings.xml");
    ASSERT_TRUE(root);
    for (const char* key : {"sunime_one", "sunime_bonus", "max_hints"}) EXPECT_TRUE(root.attribute(key)) << key;
    EXPECT_EQ(root.attribute("max_hints").as_int(), 4);
}

}  // namespace

// ---------------------------------------------------------------------------
// Every text key the data set or the game names is in the English string
// table: a key missing there would show raw on screen.

namespace {

// The string table as built: its keys.
std::set<std::string> LoadStringKeys() {
    pugi::xml_document doc;
    const pugi::xml_node workbook = LoadResourceXml(doc, "data/en strings.xml");
    std::set<std::string> keys;
    for (pugi::xml_node row : workbook.child("Worksheet").child("Table").children("Row")) {
        keys.insert(row.child("Cell").child("Data").text().as_string());
    }
    return keys;
}

// A text that reads like a key: lowercase words joined by underscores, or
// one lowercase word. Digits, punctuation, formats ("%d") and English
// sentences are shown as they are.
bool LooksLikeKey(const std::string& text) {
    static const std::regex kKey("[a-z][a-z0-9]*(_[a-z0-9]+)*");
    static const std::regex kWord("[a-z]{3,}");
    return std::regex_match(text, kKey) && (text.find('_') != std::string::npos || std::regex_match(text, kWord));
}

struct KeyUse {
    std::string where;  // document and element, for the failure message
    std::string key;
    bool alwaysKey;     // the value is looked up whatever it reads like
};

// Where documents name text keys besides the labels' TEXT: the element, the
// attribute, the parent element it must sit in (empty: any), and whether the
// value is always a key.
struct KeyRule {
    const char* element;
    const char* attribute;
    const char* parent;
    bool alwaysKey;
};
constexpr KeyRule kKeyRules[] = {
    {"trophy", "name", "", true},      // trophy titles
    {"trophy", "desc", "", true},      // trophy conditions
    {"item", "annotation", "", true},  // store offers
    {"item", "type", "pages", false},  // shop cells' titles
    {"text", "value", "font", true},   // gameplay effects' texts
    {"param", "value", "settings", false},  // e.g. the level intro's tips
};

void CollectKeyUses(pugi::xml_node node, const std::string& document, std::vector<KeyUse>* uses) {
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        const std::string where = document + " <" + child.name() + ">";
        if (const pugi::xml_attribute text = child.attribute("TEXT")) uses->push_back({where, text.as_string(), false});
        for (const KeyRule& rule : kKeyRules) {
            if (std::strcmp(child.name(), rule.element) != 0) continue;
            if (*rule.parent != '\0' && std::strcmp(node.name(), rule.parent) != 0) continue;
            if (const pugi::xml_attribute value = child.attribute(rule.attribute)) {
                uses->push_back({where + " " + rule.attribute, value.as_string(), rule.alwaysKey});
            }
        }
        CollectKeyUses(child, document, uses);
    }
}

}  // namespace

TEST(ContentBuildTest, EveryTextKeyIsInTheStringTable) {
    const std::set<std::string> keys = LoadStringKeys();
    ASSERT_FALSE(keys.empty());

    // Every window of the window list loads.
    pugi::xml_document list;
    const pugi::xml_node windows = LoadResourceXml(list, "data/share/windows windows.xml");
    int windowCount = 0;
    for (pugi::xml_node window : windows.children("window")) {
        pugi::xml_document doc;
        const std::string file = window.attribute("file").as_string();
        EXPECT_STREQ(LoadResourceXml(doc, file).name(), "window") << file;
        ++windowCount;
    }
    EXPECT_GT(windowCount, 20);

    // The keys named by every document of the data set: the windows, their
    // pages (shop, trophies, packs, help, levels), the trophies, the store and
    // the gameplay settings.
    std::vector<KeyUse> uses;
    const std::filesystem::path data = std::filesystem::path(KEL_RESOURCES_DIR) / "data";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".xml") continue;
        const std::string document = std::filesystem::relative(entry.path(), data).string();
        if (document == "en/strings.xml") continue;
        pugi::xml_document doc;
        if (!doc.load_file(entry.path().c_str())) continue;  // other tests check documents load
        CollectKeyUses(doc, document, &uses);
    }

    // The keys the game's code looks up by name.
    for (const char* key : {"title_txt_hello", "title_txt_hello_profile", "title_txt_profile_change",
                            "windowname_txt_premium", "loading"}) {
        uses.push_back({"game code", key, true});
    }

    std::string missing;
    int checked = 0;
    for (const KeyUse& use : uses) {
        if (keys.count(use.key) != 0) {
            ++checked;
            continue;
        }
        if (use.alwaysKey || LooksLikeKey(use.key)) missing += "\n  " + use.key + "  (" + use.where + ")";
    }
    EXPECT_TRUE(missing.empty()) << "text keys missing from data/en/strings.xml:" << missing;
    EXPECT_GT(checked, 200);
}

// ---------------------------------------------------------------------------
// One name for each control and sign the texts talk about: a player told of
// a "hint badge" in one place and a "hint button" in another looks for two
// things. Each entry gives the one name the texts use and the other names
// they once used or could drift to.

namespace {

struct ControlName {
    const char* control;
    const char* name;
    std::vector<const char*> others;
};

// Lower case, line breaks read as spaces (a name may wrap).
std::string Lower(std::string text) {
    for (char& c : text) c = c == '\n' ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Every row of the English string table: key, text.
std::vector<std::pair<std::string, std::string>> LoadTexts() {
    pugi::xml_document doc;
    const pugi::xml_node workbook = LoadResourceXml(doc, "data/en strings.xml");
    std::vector<std::pair<std::string, std::string>> texts;
    for (pugi::xml_node row : workbook.child("Worksheet").child("Table").children("Row")) {
        pugi::xml_node cell = row.child("Cell");
        texts.emplace_back(cell.child("Data").text().as_string(), cell.next_sibling("Cell").child("Data").text().as_string());
    }
    return texts;
}

}  // namespace

TEST(ContentBuildTest, EveryControlHasOneNameInTheTexts) {
    const ControlName kControls[] = {
        {"the hint control", "hint button", {"hint badge", "this badge", "hint counter"}},
        {"the fill-or-cross switch", "\"Left button\" switch",
         {"left button switch", "\"left button\" card", "left button card", "tool on the panel", "level panel",
          "level's panel"}},
        {"a finished clue", "struck through", {"turn pale", "turns pale", "number is crossed out"}},
        {"the shop control in the hint's place", "shop bag", {"store button", "shop button", "hint bag"}},
    };
    const std::vector<std::pair<std::string, std::string>> texts = LoadTexts();
    ASSERT_GT(texts.size(), 100u);
    for (const ControlName& control : kControls) {
        int named = 0;
        for (const auto& [key, text] : texts) {
            const std::string lower = Lower(text);
            if (lower.find(Lower(control.name)) != std::string::npos) ++named;
            for (const char* other : control.others) {
                EXPECT_EQ(lower.find(Lower(other)), std::string::npos)
                    << key << " calls " << control.control << " \"" << other << "\", not " << control.name << ": "
                    << text;
            }
        }
        EXPECT_GT(named, 0) << "no text names " << control.control << " " << control.name;
    }
}

// The packs screen shows the pack titles side by side: all in title case, the
// first word and every word but the short joining ones capitalised.
TEST(ContentBuildTest, PackTitlesAreInTitleCase) {
    const std::set<std::string> kJoining = {"a", "an", "and", "at", "by", "in", "of", "on", "or", "the", "to"};
    int titles = 0;
    for (const auto& [key, text] : LoadTexts()) {
        if (key.rfind("pack_title_", 0) != 0) continue;
        ++titles;
        std::size_t start = 0;
        for (int word = 0; start < text.size(); ++word) {
            std::size_t end = text.find_first_of(" \n", start);
            if (end == std::string::npos) end = text.size();
            const std::string w = text.substr(start, end - start);
            start = end + 1;
            if (w.empty() || !std::isalpha(static_cast<unsigned char>(w[0]))) continue;
            if (word > 0 && kJoining.count(w) != 0) continue;
            EXPECT_TRUE(std::isupper(static_cast<unsigned char>(w[0])))
                << key << " \"" << text << "\": \"" << w << "\" in lower case";
        }
    }
    EXPECT_GE(titles, 6) << "a title for each pack";
}
