#pragma once

#include <gif_lib.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// What a GIF decoder (giflib's own reader) shows of a file: the screen size, whether it loops
// forever, each frame's delay and the whole picture after each frame was drawn.
struct DecodedGif {
    int width = 0;
    int height = 0;
    bool loopsForever = false;
    std::vector<int> delays;
    std::vector<std::vector<bool>> canvases;  // lit (white) per pixel, row by row

    int totalDelay() const {
        int total = 0;
        for (int d : delays) total += d;
        return total;
    }

    // Canvas i shrunk back to a page frame, reading the top-left pixel of every factor x factor square.
    std::array<uint8_t, 1024> frame(size_t i, int factor) const {
        std::array<uint8_t, 1024> pages{};
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 128; ++x)
                if (canvases[i][size_t(y * factor * width + x * factor)]) pages[(y / 8) * 128 + x] |= uint8_t(1u << (y % 8));
        return pages;
    }
};

inline bool isLoopForever(const SavedImage& image) {
    for (int i = 0; i + 1 < image.ExtensionBlockCount; ++i) {
        const ExtensionBlock& name = image.ExtensionBlocks[i];
        const ExtensionBlock& data = image.ExtensionBlocks[i + 1];
        if (name.Function == APPLICATION_EXT_FUNC_CODE && name.ByteCount == 11 &&
            std::memcmp(name.Bytes, "NETSCAPE2.0", 11) == 0 && data.ByteCount == 3 && data.Bytes[0] == 1 &&
            data.Bytes[1] == 0 && data.Bytes[2] == 0)
            return true;
    }
    return false;
}

// False when the file is missing or not a two-colour GIF whose frames draw over each other.
inline bool decodeGif(const std::string& path, DecodedGif& out) {
    int error = 0;
    std::unique_ptr<GifFileType, void (*)(GifFileType*)> gif(DGifOpenFileName(path.c_str(), &error), [](GifFileType* g) {
        int ignored = 0;
        if (g) DGifCloseFile(g, &ignored);
    });
    if (!gif || DGifSlurp(gif.get()) != GIF_OK) return false;
    const ColorMapObject* map = gif->SColorMap;
    if (!map || map->ColorCount != 2) return false;
    out.width = gif->SWidth;
    out.height = gif->SHeight;
    std::vector<bool> canvas(size_t(out.width * out.height), false);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        if (i == 0) out.loopsForever = isLoopForever(image);
        GraphicsControlBlock control{};
        if (DGifSavedExtensionToGCB(gif.get(), i, &control) != GIF_OK) return false;
        if (control.DisposalMode != DISPOSE_DO_NOT || image.ImageDesc.ColorMap) return false;
        out.delays.push_back(control.DelayTime);
        const GifImageDesc& d = image.ImageDesc;
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x) {
                const GifColorType& c = map->Colors[image.RasterBits[y * d.Width + x]];
                canvas[size_t((d.Top + y) * out.width + d.Left + x)] = c.Red == 255 && c.Green == 255 && c.Blue == 255;
            }
        out.canvases.push_back(canvas);
    }
    return true;
}
