#pragma once
// The textured picture every screen draws: four vertices over one texture
// named by a resource, with a size, a hot spot, a colour and a texture
// rectangle read from XML. The texture is acquired by Restore and dropped by
// Release, apart from construction, so screens can be built early and hold
// textures only while shown.
#include <cstdint>
#include <string>

#include <pugixml.hpp>

#include "engine/render/KC_MESH.h"

struct KS_TRANSFORM3;

namespace KEL {

class G_SPRITE {
public:
    G_SPRITE();
    explicit G_SPRITE(const std::string& fileName);
    explicit G_SPRITE(const pugi::xml_node& node);
    // The copy gets its own transform (or shares a transform the source does
    // not own) and acquires its own reference to the source's texture.
    G_SPRITE(const G_SPRITE& other);
    G_SPRITE& operator=(const G_SPRITE& other);
    virtual ~G_SPRITE();

    // Reads "FILE" (or the attribute "TEXTURE"), "HOT_SPOT", "POS",
    // "TRANSFORM", "SIZE", "COLOR" and "TEXEL", each optional; false only
    // without a node. The texture itself comes with Restore.
    virtual bool Load(const pugi::xml_node& node);
    // Takes one reference to the named texture (the default texture when it
    // cannot be had); nothing when a texture is held or no file is named.
    virtual void Restore();
    // Drops the held texture's reference and shows the default texture; the
    // size taken from the texture stays.
    virtual void Release();

    // Changes the texture name; a held texture is switched at once.
    void SetFile(const std::string& fileName);
    // Stores the texture; a real texture gives a sprite of size -1 its size.
    void SetTexture(KS_TEXTURE* texture);
    // Resizes the picture (vertices 1 to 3) and applies the hot spot.
    void SetSize(float width, float height);
    // Pivot at the hot spot code (column code mod 3, row code div 3) of the
    // sprite's size, shifted by (x, y); codes above 8 change nothing.
    void SetHotSpot(float x, float y, int code);
    // Repeats the texture over a sprite larger than it (with the wrap bits).
    void UpdateTexCoords();
    void Draw();
    // The mouse within the untransformed rectangle at the world position
    // (bounds included; scale and rotation are not considered).
    bool IsMouseOver() const;
    // A texture with an image is held (not the default one).
    bool HasTexture() const;

    void SetUV(int vertex, float u, float v) {
        vertexArray[vertex].u = u;
        vertexArray[vertex].v = v;
    }

    KC_MESH mesh;
    KS_VERTEX vertexArray[4];
    std::string file;
    float width = -1.0f;
    float height = -1.0f;
    int hotSpot = 4;
    bool ownsTransform = true;

private:
    void ResetVertices();
    void MoveVertices();
    void DropTransform();

    std::uint16_t indexArray[6] = {0, 1, 2, 0, 2, 3};
};

}  // namespace KEL
