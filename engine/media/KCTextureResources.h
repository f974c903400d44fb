#pragma once
// Textures as resources: the resource manager converts an image file into a
// texture of the current renderer, and users take and drop textures by
// resource name, one reference each.
//
// The renderer's default texture stands for "no texture": it is what a
// missing or undecodable file gives, it is never stored in a record and
// releasing it does nothing.
#include <string>

struct KCResource;
struct KS_TEXTURE;

namespace KEL {

// Registers the conversion of image files into textures (kind 2). The bytes
// are decoded on the calling thread; off the main thread the upload is
// queued and done by the renderer at the next frame (the texture draws as
// the default one until then). Freed payloads are released through the
// renderer that exists at that time.
bool RegisterTextureKind();

// The current renderer's default texture; null without a renderer.
KS_TEXTURE* DefaultTexture();
// True for a texture that holds an image (neither null nor the default).
bool IsRealTexture(const KS_TEXTURE* texture);

// The record's file as a texture, converted on first use; no reference is
// counted. The default texture for a null record, a file that cannot be
// read or decoded, or a record holding another kind.
KS_TEXTURE* GetTexture(KCResource* record);
// The named texture with one reference taken, or the default texture (no
// reference) when the resource is missing or not an image.
KS_TEXTURE* AcquireTexture(const std::string& name);
// Drops the reference taken by AcquireTexture; nothing for the default
// texture or null. True when the count fell below 1 (the texture is freed by
// the next collection).
bool ReleaseTexture(KS_TEXTURE* texture);

}  // namespace KEL
