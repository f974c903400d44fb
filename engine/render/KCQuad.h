#pragma once
// The engine's textured rectangle: four vertices over a rectangle of a
// texture, placed by a transform, drawn as two triangles.
#include "engine/render/KC_MESH.h"

struct KS_TRANSFORM3;

// A rectangle of a texture handed to a quad.
struct KS_TEXTURE_REGION {
    KS_TEXTURE* texture = nullptr;
    float width = 0.0f;   // the quad's size in pixels
    float height = 0.0f;
    float vT = 0.0f;
    float uR = 1.0f;
    float uL = 0.0f;
    float vB = 1.0f;
    bool flip = false;    // stored in the texture turned by 90 degrees
};

class KCQuad : public KC_MESH {
public:
    KCQuad();
    // The whole texture, placed by the transform (null: an owned default one).
    KCQuad(KS_TEXTURE* texture, KS_TRANSFORM3* transform);
    KCQuad(const KCQuad& other);
    KCQuad& operator=(const KCQuad& other);
    ~KCQuad();

    // Sets the texture and the textured bit (cleared for null); -1 without vertices.
    int SetTexture(KS_TEXTURE* texture);
    // Takes texture, rectangle, size and flip from the region, white vertices;
    // -1 without a region or a texture.
    int SetRegion(const KS_TEXTURE_REGION* region, KS_TRANSFORM3* transform);
    // A given transform is used, not owned; null makes an owned default one.
    void SetTransform(KS_TRANSFORM3* transform);
    // Selects frame index of a strip with the given number of columns; rows of
    // frames lie below the rectangle, each the rectangle's height.
    void SetFrame(int columns, int index);
    // Tiles the texture over a quad larger than it (with the wrap bits).
    void UpdateTexCoords();
    // Places the pivot at hot spot code (column code mod 3, row code div 3)
    // shifted by (x, y); codes above 8 change nothing.
    void SetHotSpot(float x, float y, int code);
    void AnchorHotSpot(float x, float y, int code);
    // Draws the part (a, b) - (c, d) of the rectangle, as fractions, at (x, y)
    // with the size width x height.
    void DrawRegion(float x, float y, float a, float b, float c, float d, float width, float height);

    float Width() const { return vertexArray[1].x; }
    float Height() const { return vertexArray[3].y; }

    KS_VERTEX vertexArray[4];
    bool ownsTransform = false;
    float uL = 0.0f;
    float vT = 0.0f;
    float uR = 1.0f;
    float vB = 1.0f;
    bool flip = false;

private:
    void SetUV(int vertex, float u, float v) {
        vertexArray[vertex].u = u;
        vertexArray[vertex].v = v;
    }
    void SetSize(float width, float height);
};
