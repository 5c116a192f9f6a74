#include "image/Gif.h"

#include "frame/Frame.h"
#include "image/AtomicFile.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int frameWidth = frame::width;
constexpr int frameHeight = frame::height;
constexpr int maxFactor = 12;
constexpr int maxDelayCs = 0xFFFF;  // the format's 16-bit delay
constexpr GifByteType dark = 0;
constexpr GifByteType lit = 1;

bool isLit(const FrameSequence::Frame& frame, int x, int y) { return frame::lit(frame.data(), x, y); }

int writeToFile(GifFileType* gif, const GifByteType* bytes, int length) {
    return int(fwrite(bytes, 1, size_t(length), static_cast<FILE*>(gif->UserData)));
}

// The device pixels that differ between two frames, corners included.
struct Box {
    int x0 = frameWidth, y0 = frameHeight, x1 = -1, y1 = -1;
    bool empty() const { return x1 < 0; }
};

Box changed(const FrameSequence::Frame& before, const FrameSequence::Frame& after) {
    const frame::Difference difference = frame::difference(before.data(), after.data());
    return {difference.left, difference.top, difference.right, difference.bottom};
}

class Encoder {
public:
    Encoder(FILE* file, int factor) : factor_(factor) {
        int error = 0;
        gif_ = EGifOpen(file, writeToFile, &error);
    }
    ~Encoder() {
        int error = 0;
        if (gif_) EGifCloseFile(gif_, &error);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    bool start() {
        if (!gif_) return false;
        EGifSetGifVersion(gif_, true);
        GifColorType colours[2] = {{0, 0, 0}, {255, 255, 255}};
        ColorMapObject* map = GifMakeMapObject(2, colours);
        if (!map) return false;
        // The screen keeps its own copy of the map.
        const bool described =
            EGifPutScreenDesc(gif_, frameWidth * factor_, frameHeight * factor_, 1, dark, map) == GIF_OK;
        GifFreeMapObject(map);
        // Loop count 0: play forever.
        static const GifByteType loopForever[3] = {1, 0, 0};
        return described && EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
               EGifPutExtensionBlock(gif_, 11, "NETSCAPE2.0") == GIF_OK &&
               EGifPutExtensionBlock(gif_, 3, loopForever) == GIF_OK && EGifPutExtensionTrailer(gif_) == GIF_OK;
    }

    // The part of frame inside box, shown for delayCs over what is already there.
    bool put(const FrameSequence::Frame& frame, Box box, int delayCs) {
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSE_DO_NOT;
        control.UserInputFlag = false;
        control.DelayTime = delayCs;
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        const int left = box.x0 * factor_, top = box.y0 * factor_;
        const int width = (box.x1 - box.x0 + 1) * factor_, height = (box.y1 - box.y0 + 1) * factor_;
        if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, int(length), extension) != GIF_OK ||
            EGifPutImageDesc(gif_, left, top, width, height, false, nullptr) != GIF_OK)
            return false;
        std::vector<GifByteType> line(static_cast<size_t>(width));
        for (int y = top; y < top + height; ++y) {
            for (int x = 0; x < width; ++x) line[size_t(x)] = isLit(frame, (left + x) / factor_, y / factor_) ? lit : dark;
            if (EGifPutLine(gif_, line.data(), width) != GIF_OK) return false;
        }
        return true;
    }

    // Ends the file; false when the trailer could not be written.
    bool close() {
        int error = 0;
        const bool ok = EGifCloseFile(gif_, &error) == GIF_OK;
        gif_ = nullptr;
        return ok;
    }

private:
    GifFileType* gif_ = nullptr;
    int factor_;
};

bool encode(FILE* file, const std::vector<FrameSequence::Timed>& frames, int factor) {
    Encoder encoder(file, factor);
    if (!encoder.start()) return false;
    const Box whole{0, 0, frameWidth - 1, frameHeight - 1};
    const FrameSequence::Frame* previous = nullptr;
    for (const FrameSequence::Timed& frame : frames) {
        Box box = previous ? changed(*previous, frame.pixels) : whole;
        int remaining = std::max(frame.delayCs, FrameSequence::minimumDelayCs);
        // A delay beyond the format's maximum goes on in frames that repaint one unchanged pixel,
        // none of them shorter than the minimum.
        while (remaining > 0) {
            int part = std::min(remaining, maxDelayCs);
            if (remaining - part > 0 && remaining - part < FrameSequence::minimumDelayCs) part -= FrameSequence::minimumDelayCs;
            if (box.empty()) box = {0, 0, 0, 0};
            if (!encoder.put(frame.pixels, box, part)) return false;
            remaining -= part;
            box = Box{};
        }
        previous = &frame.pixels;
    }
    return encoder.close();
}

}  // namespace

bool writeGif(const std::vector<FrameSequence::Timed>& frames, const std::string& path, int factor,
              Durability durability, std::string* failure) {
    if (factor < 1 || factor > maxFactor || frames.empty()) return false;
    return writeFileAtomically(path, [&](FILE* file) { return encode(file, frames, factor); }, failure, durability);
}
