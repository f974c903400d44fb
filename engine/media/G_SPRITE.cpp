/*
 * Draws one textured quad whose mesh points into the object's own vertex and index arrays, which
 * is why copying rebuilds the mesh field by field. Load only records the texture's name; Restore
 * takes the reference and Release gives it back. A size of -1 means unknown until a real texture
 * arrives. The hot spot is kept as the transform's pivot and depends on the size, so each change
 * of size applies it again.
 */
#include "engine/media/G_SPRITE.h"

#include "engine/core/KelText.h"
#include "engine/media/KCTextureResources.h"
#include "engine/platform/KCInputState.h"
#include "engine/render/KS_TRANSFORM3.h"

namespace KEL {

namespace {
// Bits a new sprite clears before setting its defaults: the filter's high
// bits, the primitive kind's high bit, wrap V and camera A.
constexpr KS_RENDER_STATE kClearedBits = 0x250C0;

}  // namespace

G_SPRITE::G_SPRITE() {
    mesh.transform = new KS_TRANSFORM3;
    mesh.state = (mesh.state & ~kClearedBits) | RS_QUAD_DEFAULT;
    mesh.indices = indexArray;
    mesh.indexCount = 6;
    ResetVertices();
    SetTexture(DefaultTexture());
}

G_SPRITE::G_SPRITE(const std::string& fileName) : G_SPRITE() { file = fileName; }

// During construction this runs G_SPRITE's own Load, even for a derived class.
G_SPRITE::G_SPRITE(const pugi::xml_node& node) : G_SPRITE() { Load(node); }

// Default construction comes first, so the assignment finds a valid transform and texture to drop.
G_SPRITE::G_SPRITE(const G_SPRITE& other) : G_SPRITE() { *this = other; }

G_SPRITE& G_SPRITE::operator=(const G_SPRITE& other) {
    if (this == &other) return *this;
    Release();
    // Must run before ownsTransform is overwritten, since the flag still describes the old
    // transform.
    DropTransform();
    ownsTransform = other.ownsTransform;
    if (other.ownsTransform && other.mesh.transform != nullptr) {
        mesh.transform = new KS_TRANSFORM3;
        mesh.transform->CopyFrom(*other.mesh.transform);
    } else {
        mesh.transform = other.mesh.transform;
    }
    mesh.state = other.mesh.state;
    file = other.file;
    width = other.width;
    height = other.height;
    hotSpot = other.hotSpot;
    // The copy starts white and with the whole texture; the source's colour and texture rectangle
    // are not taken over.
    ResetVertices();
    SetTexture(DefaultTexture());
    // Named explicitly so that a derived Restore does not run on a half-copied object. The texture
    // is acquired again by its file name.
    if (other.HasTexture()) G_SPRITE::Restore();
    return *this;
}

G_SPRITE::~G_SPRITE() {
    if (HasTexture()) KEL::ReleaseTexture(mesh.texture);
    DropTransform();
}

// A transform that is not owned is only forgotten, never deleted.
void G_SPRITE::DropTransform() {
    if (ownsTransform) delete mesh.transform;
    mesh.transform = nullptr;
}

void G_SPRITE::ResetVertices() {
    for (KS_VERTEX& v : vertexArray) v = KS_VERTEX{};
    MoveVertices();
    // The corners run from the top left to the top right, bottom right and bottom left.
    SetUV(0, 0.0f, 0.0f);
    SetUV(1, 1.0f, 0.0f);
    SetUV(2, 1.0f, 1.0f);
    SetUV(3, 0.0f, 1.0f);
    mesh.vertices = vertexArray;
    mesh.vertexCount = 4;
    mesh.SetColor(0xFFFFFFFFu);
}

void G_SPRITE::MoveVertices() { LayOutQuad(vertexArray, width, height); }

bool G_SPRITE::Load(const pugi::xml_node& node) {
    if (!node) return false;
    // The child wins over the attribute; with neither, the name becomes empty and Restore does
    // nothing.
    if (pugi::xml_node f = node.child("FILE")) {
        file = f.text().as_string();
    } else {
        file = node.attribute("TEXTURE").as_string();
    }
    if (pugi::xml_node hs = node.child("HOT_SPOT")) {
        hotSpot = StringToHotSpot(hs.text().as_string());
        SetHotSpot(0.0f, 0.0f, hotSpot);
    }
    if (pugi::xml_node pos = node.child("POS"); pos && mesh.transform != nullptr) {
        KS_VECTOR2 p{mesh.transform->position.x, mesh.transform->position.y};
        ParseVector2(&p, pos.text().as_string());
        mesh.transform->position = {p.x, p.y, 0.0f};
    }
    // Read after "POS", so whatever this text sets stands over it.
    if (pugi::xml_node t = node.child("TRANSFORM"); t && mesh.transform != nullptr) {
        mesh.transform->ParseText(t.text().as_string());
    }
    if (pugi::xml_node size = node.child("SIZE")) {
        KS_VECTOR2 s{width, height};
        ParseVector2(&s, size.text().as_string());
        SetSize(s.x, s.y);
    }
    if (pugi::xml_node color = node.child("COLOR")) {
        KS_COLOR argb = 0xFFFFFFFFu;
        ParseColorARGB(&argb, color.text().as_string());
        mesh.SetColor(argb);
    }
    if (pugi::xml_node texel = node.child("TEXEL")) {
        // The order is left, top, right, bottom: 0, 0, 0.5, 1 shows the left half. Text that fails
        // to parse gives four zeros.
        float r[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        if (!ParseFloats(r, 4, texel.text().as_string())) r[0] = r[1] = r[2] = r[3] = 0.0f;
        SetUV(0, r[0], r[1]);
        SetUV(1, r[2], r[1]);
        SetUV(2, r[2], r[3]);
        SetUV(3, r[0], r[3]);
    }
    return true;
}

void G_SPRITE::Restore() {
    if (HasTexture() || file.empty()) return;
    SetTexture(AcquireTexture(file));
}

void G_SPRITE::Release() {
    if (!HasTexture()) return;
    KEL::ReleaseTexture(mesh.texture);
    SetTexture(DefaultTexture());
}

// Release must come before Restore, which does nothing while a texture is held. Both are virtual,
// so an animation fits itself to one cell again.
void G_SPRITE::SetFile(const std::string& fileName) {
    if (!HasTexture()) {
        file = fileName;
        return;
    }
    Release();
    file = fileName;
    Restore();
}

// Counts no references: the caller acquires the new texture and releases the old one. If either
// side is -1, both sides are taken from the image, so 100 by -1 with a 64 by 32 texture becomes 64
// by 32.
void G_SPRITE::SetTexture(KS_TEXTURE* texture) {
    mesh.texture = texture;
    if (IsRealTexture(texture) && (width == -1.0f || height == -1.0f)) {
        width = static_cast<float>(texture->width);
        height = static_cast<float>(texture->height);
        MoveVertices();
    }
    SetHotSpot(0.0f, 0.0f, hotSpot);
}

void G_SPRITE::SetSize(float w, float h) {
    width = w;
    height = h;
    MoveVertices();
    SetHotSpot(0.0f, 0.0f, hotSpot);
}

// For a 64 by 32 sprite, code 5 is column 2, row 1, and with no shift the pivot is (64, 16).
void G_SPRITE::SetHotSpot(float x, float y, int code) {
    if (mesh.transform == nullptr || code < 0 || code > 8) return;
    const float steps[3] = {0.0f, 0.5f, 1.0f};
    mesh.transform->pivot.x = x + width * steps[code % 3];
    mesh.transform->pivot.y = y + height * steps[code / 3];
}

void G_SPRITE::UpdateTexCoords() {
    const KS_TEXTURE* t = mesh.texture;
    if (t == nullptr || t->width <= 0 || t->height <= 0) return;
    // A sprite 300 wide over a texture 100 wide gives u = 3, three repeats. Fractions of the
    // sprite's size are dropped first.
    const float u = static_cast<float>(static_cast<int>(width)) / static_cast<float>(t->width);
    const float v = static_cast<float>(static_cast<int>(height)) / static_cast<float>(t->height);
    SetUV(0, 0.0f, 0.0f);
    SetUV(1, u, 0.0f);
    SetUV(2, u, v);
    SetUV(3, 0.0f, v);
}

void G_SPRITE::Draw() { DrawMesh(mesh); }

bool G_SPRITE::IsMouseOver() const {
    if (g_MousePosition == nullptr) return false;
    KS_TRANSFORM3 w;
    if (mesh.transform != nullptr) w = mesh.transform->GetWorld();
    // The pivot lies at the position, so position 100, pivot 32 and width 64 cover 68 to 132.
    const float left = w.position.x - w.pivot.x;
    const float top = w.position.y - w.pivot.y;
    const auto x = static_cast<float>(g_MousePosition[0]);
    const auto y = static_cast<float>(g_MousePosition[1]);
    return x >= left && x <= left + width && y >= top && y <= top + height;
}

bool G_SPRITE::HasTexture() const { return IsRealTexture(mesh.texture); }

}  // namespace KEL
