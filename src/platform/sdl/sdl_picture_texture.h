#pragma once
// The texture that shows a dialog's picture control: made on the renderer ImGui draws
// with, updated when the picture's pixels change, made again when the renderer is.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/dialog.h"
#include "platform/sdl/sdl_imgui_layer.h"

namespace lv::platform {

class SdlPictureTexture {
  public:
    explicit SdlPictureTexture(const SdlImGuiLayer& imgui) : imgui_(imgui) {}
    ~SdlPictureTexture();
    SdlPictureTexture(const SdlPictureTexture&) = delete;
    SdlPictureTexture& operator=(const SdlPictureTexture&) = delete;

    // The texture holding the control's pixels now; null when there is none to show.
    SDL_Texture* update(const ControlView& picture);

  private:
    void release();

    const SdlImGuiLayer& imgui_;
    SDL_Texture* texture_ = nullptr;
    unsigned generation_ = 0;  // the renderer's, when the texture was made
    int width_ = 0, height_ = 0;
    std::vector<uint32_t> shown_;  // the pixels the texture holds
};

}  // namespace lv::platform
