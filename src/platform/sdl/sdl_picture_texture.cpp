/*
 * Keeps one texture on ImGui's current renderer that holds a picture control's pixels. `update`
 * makes the texture again when the renderer's generation or the picture's size changes. It uploads
 * only when the pixels differ from the copy kept in `shown_`.
 */
#include "platform/sdl/sdl_picture_texture.h"

namespace lv::platform {

SdlPictureTexture::~SdlPictureTexture() {
    release();
}

void SdlPictureTexture::release() {
    // A texture of a renderer made again since went with the old renderer.
    if (texture_ && generation_ == imgui_.renderer_generation()) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    // An empty copy makes the next `update` upload whatever the pixels are.
    shown_.clear();
}

SDL_Texture* SdlPictureTexture::update(const ControlView& picture) {
    const int w = picture.picture_width, h = picture.picture_height;
    // The pixel count must match: for example, 4 by 3 needs exactly 12 words.
    if (w <= 0 || h <= 0 || picture.pixels.size() != static_cast<size_t>(w) * h) return nullptr;
    SDL_Renderer* renderer = imgui_.renderer();
    if (!renderer) return nullptr;
    if (texture_ && (generation_ != imgui_.renderer_generation() || w != width_ || h != height_))
        release();
    if (!texture_) {
        // The pixels are words 0xAARRGGBB.
        texture_ =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!texture_) return nullptr;
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        generation_ = imgui_.renderer_generation();
        width_ = w;
        height_ = h;
    }
    // A whole-vector comparison: unchanged pixels cost no upload.
    if (shown_ != picture.pixels) {
        // The pitch is the row in bytes: for example, 4 wide gives 16.
        if (SDL_UpdateTexture(texture_, nullptr, picture.pixels.data(),
                              w * static_cast<int>(sizeof(uint32_t))) != 0)
            return nullptr;
        shown_ = picture.pixels;
    }
    return texture_;
}

}  // namespace lv::platform
