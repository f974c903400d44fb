/*
 * Reads font descriptions into glyph tables and answers look-ups by character code. Acquire
 * returns a living table from its map or reads the document through FromDocument and Read, which
 * sorts the glyphs by code, attaches the kernings and builds the direct index. After that a table
 * is handed out only as const, so its look-ups need no lock. The lock in Acquire guards just the
 * map of weak references.
 */
#include "engine/media/KCGlyphTable.h"

#include <algorithm>
#include <limits>
#include <map>
#include <mutex>
#include <stdexcept>

#include "engine/core/KelEngine.h"
#include "engine/resources/KCResourceManager.h"

namespace {

unsigned UnsignedAttr(const pugi::xml_node& node, const char* name) {
    return node.attribute(name).as_uint(0);
}

int IntAttr(const pugi::xml_node& node, const char* name) { return node.attribute(name).as_int(0); }

float Ratio(unsigned value, unsigned scale) {
    return scale == 0 ? 0.0f : static_cast<float>(value) / static_cast<float>(scale);
}

}  // namespace

// Binary search for the first pair not below the code. It relies on pairs_ being sorted, which
// operator[] keeps up.
int KS_KERNINGS::Find(unsigned first) const {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), first,
                               [](const std::pair<unsigned, int>& p, unsigned code) { return p.first < code; });
    return it != pairs_.end() && it->first == first ? it->second : 0;
}

int KS_KERNINGS::at(unsigned first) const {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), first,
                               [](const std::pair<unsigned, int>& p, unsigned code) { return p.first < code; });
    if (it == pairs_.end() || it->first != first) throw std::out_of_range("KS_KERNINGS::at");
    return it->second;
}

int& KS_KERNINGS::operator[](unsigned first) {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), first,
                               [](const std::pair<unsigned, int>& p, unsigned code) { return p.first < code; });
    // Inserting at the lower bound keeps the array sorted. The insertion may move the pairs, so a
    // reference returned earlier must not be used after another call.
    if (it == pairs_.end() || it->first != first) it = pairs_.insert(it, {first, 0});
    return it->second;
}

// Missing attributes read as 0, so they replace the default width and height of 10 as well.
// Texture coordinates are fractions of the atlas: x 64 and width 32 in an atlas 256 wide give uL
// 0.25 and uR 0.375.
unsigned KS_GLYPH::Load(const pugi::xml_node& node, unsigned scaleW, unsigned scaleH) {
    const unsigned x = UnsignedAttr(node, "x");
    const unsigned y = UnsignedAttr(node, "y");
    width = UnsignedAttr(node, "width");
    height = UnsignedAttr(node, "height");
    xoffset = IntAttr(node, "xoffset");
    yoffset = IntAttr(node, "yoffset");
    xadvance = UnsignedAttr(node, "xadvance");
    uL = Ratio(x, scaleW);
    vT = Ratio(y, scaleH);
    uR = Ratio(x + width, scaleW);
    vB = Ratio(y + height, scaleH);
    return UnsignedAttr(node, "id");
}

std::shared_ptr<const KCGlyphTable> KCGlyphTable::FromDocument(const pugi::xml_document* document) {
    if (document == nullptr) return nullptr;
    auto table = std::make_shared<KCGlyphTable>();
    table->Read(document->document_element());
    return table;
}

void KCGlyphTable::Read(const pugi::xml_node& root) {
    face = root.child("info").attribute("face").as_string();
    const pugi::xml_node common = root.child("common");
    lineHeight = UnsignedAttr(common, "lineHeight");
    base = UnsignedAttr(common, "base");
    scaleW = UnsignedAttr(common, "scaleW");
    scaleH = UnsignedAttr(common, "scaleH");

    // The first glyph of an id wins.
    std::map<unsigned, KS_GLYPH> read;
    for (const pugi::xml_node c : root.child("chars").children()) {
        if (c.type() != pugi::node_element) continue;
        KS_GLYPH glyph;
        const unsigned id = glyph.Load(c, scaleW, scaleH);
        read.emplace(id, std::move(glyph));
    }
    for (const pugi::xml_node k : root.child("kernings").children()) {
        if (k.type() != pugi::node_element) continue;
        // A pair is stored with its second character under the code of the first, so the glyphs
        // have to be read before the kernings. Pairs whose second character has no glyph are
        // dropped.
        auto it = read.find(UnsignedAttr(k, "second"));
        if (it == read.end()) continue;
        // Repeated pairs add up, held to the int range.
        int& amount = it->second.kernings[UnsignedAttr(k, "first")];
        // The sum is made in 64 bits so that it cannot overflow before the clamp. Amounts of -3
        // and -2 for one pair give -5.
        const long long sum = static_cast<long long>(amount) + IntAttr(k, "amount");
        amount = static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                        std::numeric_limits<int>::max()));
    }

    codes_.reserve(read.size());
    glyphs_.reserve(read.size());
    for (auto& [code, glyph] : read) {
        // The address stays good because the table cannot be copied and lives in its shared
        // pointer.
        glyph.font = this;
        codes_.push_back(code);
        glyphs_.push_back(std::move(glyph));
    }
    // Slots hold the index plus 1 in 16 bits, so larger tables go without the direct index and
    // Find searches codes_ instead. An empty table has no last code to size the index by.
    if (glyphs_.empty() || glyphs_.size() >= std::numeric_limits<std::uint16_t>::max()) return;
    // Sized by the highest code: 122 gives 123 slots, while 0x3000 or more gives exactly 0x3000.
    // Comparing first also keeps the plus 1 from wrapping at the largest unsigned code.
    direct_.assign(codes_.back() >= kDirectCodes ? kDirectCodes : codes_.back() + 1u, 0);
    for (std::size_t i = 0; i < codes_.size() && codes_[i] < direct_.size(); ++i) {
        direct_[codes_[i]] = static_cast<std::uint16_t>(i + 1);
    }
}

const KS_GLYPH* KCGlyphTable::Find(unsigned code) const {
    // Within the index a slot of 0 is a final answer; only codes beyond it need the binary search.
    if (code < direct_.size()) {
        const std::uint16_t slot = direct_[code];
        return slot == 0 ? nullptr : &glyphs_[slot - 1u];
    }
    auto it = std::lower_bound(codes_.begin(), codes_.end(), code);
    if (it == codes_.end() || *it != code) return nullptr;
    return &glyphs_[static_cast<std::size_t>(it - codes_.begin())];
}

std::shared_ptr<const KCGlyphTable> KCGlyphTable::Acquire(const std::string& description) {
    KCResourceManager* manager = KEL::g_ResourceManager;
    if (manager == nullptr) return nullptr;
    // By manager and name: a table lives while a font holds it, and the next
    // font of that description after the last one is gone reads it again.
    using Key = std::pair<const KCResourceManager*, std::string>;
    static std::mutex lock;
    static std::map<Key, std::weak_ptr<const KCGlyphTable>> shared;
    // Held while the document is read too, so two threads asking for the same description do not
    // both read it.
    std::lock_guard<std::mutex> guard(lock);
    const Key key{manager, description};
    auto found = shared.find(key);
    if (found != shared.end()) {
        // The weak reference may have expired since it was stored; then the description is read
        // again below.
        if (auto table = found->second.lock()) return table;
    }
    pugi::xml_document* document = manager->AcquireXml(description.c_str());
    if (document == nullptr) return nullptr;
    std::shared_ptr<const KCGlyphTable> table = FromDocument(document);
    manager->ReleaseXml(document);
    // Tables nobody holds any more are forgotten here.
    for (auto it = shared.begin(); it != shared.end();) {
        it = it->second.expired() ? shared.erase(it) : std::next(it);
    }
    shared[key] = table;
    return table;
}
