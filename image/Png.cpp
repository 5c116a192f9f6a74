#include "image/Png.h"

#include "image/AtomicFile.h"
#include "frame/Frame.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr int frameWidth = frame::width;
constexpr int frameHeight = frame::height;
constexpr int maxFactor = 12;
constexpr int rgbSamples = 3;
// Ancillary chunks of a frame image are tiny; anything larger is refused rather than buffered.
constexpr png_alloc_size_t maxChunkBytes = 1 << 20;
constexpr png_uint_32 maxCachedChunks = 64;

bool factorInRange(int factor) {
    return factor >= 1 && factor <= maxFactor;
}

using frame::lit;

// libpng reports errors through this and never returns; we stay silent and fail the call.
[[noreturn]] void failQuietly(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// An image buffer plus the row pointers libpng reads and writes through. With repeat above 1, each
// buffer line serves that many consecutive rows, as the rows of one frame pixel row do when scaled.
struct Rows {
    std::unique_ptr<png_byte[]> data;
    std::unique_ptr<png_bytep[]> pointers;

    bool allocate(png_size_t rowBytes, png_uint_32 height, png_uint_32 repeat = 1) {
        const png_uint_32 lines = (height + repeat - 1) / repeat;
        data.reset(new (std::nothrow) png_byte[rowBytes * lines]);
        pointers.reset(new (std::nothrow) png_bytep[height]);
        if (!data || !pointers) return false;
        for (png_uint_32 y = 0; y < height; ++y) pointers[y] = data.get() + y / repeat * rowBytes;
        return true;
    }
};

// The setjmp frames below hold only plain locals, so a longjmp skips no destructor.
// The layout of the rows handed to the encoder, and whether they are a scaled frame.
struct Format {
    int colorType;
    int bitDepth;
    bool frame;
};
constexpr Format rgb8{PNG_COLOR_TYPE_RGB, 8, false};
constexpr Format frameRgb8{PNG_COLOR_TYPE_RGB, 8, true};
constexpr Format frameGrey1{PNG_COLOR_TYPE_GRAY, 1, true};

bool encode(FILE* file, png_bytepp rows, png_uint_32 width, png_uint_32 height, Format format) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, failQuietly, ignoreWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    if (format.frame) {
        // A scaled frame repeats each row: filtered against the row above, repeats are all zeros, and
        // run-length deflate packs those and the flat runs of the rest as small as the default does,
        // in a fraction of the time that adaptive filtering and full matching take.
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
        png_set_compression_strategy(png, Z_RLE);
    }
    png_set_IHDR(png, info, width, height, format.bitDepth, format.colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// A frame's rows encoded as a whole PNG file in memory: the bytes a write would leave on disk.
std::vector<uint8_t> encodedInMemory(Rows& image, int factor, Format format) {
    char* bytes = nullptr;
    size_t size = 0;
    FILE* memory = open_memstream(&bytes, &size);
    if (!memory) return {};
    const bool encoded = encode(memory, image.pointers.get(), frameWidth * factor, frameHeight * factor, format);
    std::fclose(memory);
    std::vector<uint8_t> png;
    if (encoded) png.assign(bytes, bytes + size);
    std::free(bytes);
    return png;
}

struct Decoded {
    Rows rows;
    int channels = 0;
    int bytesPerSample = 1;
};

// Decodes an image of exactly width x height; other sizes are refused before any pixel memory is taken.
bool decode(FILE* file, png_uint_32 width, png_uint_32 height, Decoded& out) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, failQuietly, ignoreWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    png_set_user_limits(png, width, height);
    png_set_chunk_malloc_max(png, maxChunkBytes);
    png_set_chunk_cache_max(png, maxCachedChunks);
    png_read_info(png, info);
    if (png_get_image_width(png, info) != width || png_get_image_height(png, info) != height) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    if (png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (png_get_bit_depth(png, info) < 8) png_set_packing(png);  // one byte per sample, values unscaled
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    out.channels = png_get_channels(png, info);
    out.bytesPerSample = png_get_bit_depth(png, info) == 16 ? 2 : 1;
    if (!out.rows.allocate(png_get_rowbytes(png, info), height)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_read_image(png, out.rows.pointers.get());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// Sample k of pixel x in a decoded row, as a whole number in the image's bit depth; absent samples are 0.
unsigned sampleAt(const Decoded& image, png_const_bytep row, int x, int k) {
    if (k >= image.channels) return 0;
    png_const_bytep sample = row + (static_cast<png_size_t>(x) * image.channels + k) * image.bytesPerSample;
    return image.bytesPerSample == 2 ? (unsigned{sample[0]} << 8) | sample[1] : sample[0];
}

}  // namespace

namespace {

// The frame at factor as the RGB rows writePng encodes; false when the factor or the memory fails.
bool frameRows(const uint8_t* frame, int factor, Rows& image, std::string* failure) {
    if (!factorInRange(factor)) {
        if (failure) *failure = "scale factor out of range";
        return false;
    }
    const int width = frameWidth * factor;
    const png_size_t rowBytes = static_cast<png_size_t>(width) * rgbSamples;
    if (!image.allocate(rowBytes, frameHeight * factor, factor)) {
        if (failure) *failure = "out of memory";
        return false;
    }
    for (int y = 0; y < frameHeight; ++y) {
        png_bytep row = image.pointers[y * factor];
        for (int x = 0; x < width; ++x) {
            const png_byte value = lit(frame, x / factor, y) ? 255 : 0;
            for (int k = 0; k < rgbSamples; ++k) row[x * rgbSamples + k] = value;
        }
    }
    return true;
}

}  // namespace

bool writePng(const uint8_t* frame, const std::string& path, int factor, std::string* failure, Durability durability) {
    Rows image;
    if (!frameRows(frame, factor, image, failure)) return false;
    png_bytepp rows = image.pointers.get();
    return writeFileAtomically(
        path, [&](FILE* file) { return encode(file, rows, frameWidth * factor, frameHeight * factor, frameRgb8); },
        failure, durability);
}

std::vector<uint8_t> encodePng(const uint8_t* frame, int factor) {
    Rows image;
    if (!frameRows(frame, factor, image, nullptr)) return {};
    return encodedInMemory(image, factor, frameRgb8);
}

bool verifyPng(const uint8_t* frame, const std::string& path, int factor) {
    if (!factorInRange(factor)) return false;
    const int width = frameWidth * factor;
    const int height = frameHeight * factor;
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) return false;
    Decoded image;
    const bool decoded = decode(file, width, height, image);
    fclose(file);
    if (!decoded) return false;
    if (image.channels == rgbSamples && image.bytesPerSample == 1) {
        // Our own layout, as writePng makes it: whole rows are compared with the row they must be.
        const png_size_t rowBytes = static_cast<png_size_t>(width) * rgbSamples;
        std::vector<png_byte> expected(rowBytes);
        for (int y = 0; y < height; ++y) {
            if (y % factor == 0) {
                for (int x = 0; x < width; ++x) {
                    std::fill_n(&expected[x * rgbSamples], rgbSamples, lit(frame, x / factor, y / factor) ? 255 : 0);
                }
            }
            if (std::memcmp(image.rows.pointers[y], expected.data(), rowBytes) != 0) return false;
        }
        return true;
    }
    for (int y = 0; y < height; ++y) {
        png_const_bytep row = image.rows.pointers[y];
        for (int x = 0; x < width; ++x) {
            const unsigned expected = lit(frame, x / factor, y / factor) ? 255 : 0;
            for (int k = 0; k < rgbSamples; ++k) {
                if (sampleAt(image, row, x, k) != expected) return false;
            }
        }
    }
    return true;
}

namespace {

struct GreyImage {
    Rows rows;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
};

// Any PNG as 8-bit grey samples; a picture of another size than asked stops after its header.
FramePicture::Status decodeGrey(FILE* file, png_uint_32 width, png_uint_32 height, GreyImage& out) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, failQuietly, ignoreWarning);
    if (!png) return FramePicture::Status::Unreadable;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return FramePicture::Status::Unreadable;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return FramePicture::Status::Unreadable;
    }
    png_init_io(png, file);
    png_set_chunk_malloc_max(png, maxChunkBytes);
    png_set_chunk_cache_max(png, maxCachedChunks);
    png_read_info(png, info);
    out.width = png_get_image_width(png, info);
    out.height = png_get_image_height(png, info);
    if (out.width != width || out.height != height) {
        png_destroy_read_struct(&png, &info, nullptr);
        return FramePicture::Status::WrongSize;
    }
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    if (png_get_color_type(png, info) & PNG_COLOR_MASK_COLOR) png_set_rgb_to_gray_fixed(png, 1, -1, -1);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_channels(png, info) != 1 || !out.rows.allocate(png_get_rowbytes(png, info), height)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return FramePicture::Status::Unreadable;
    }
    png_read_image(png, out.rows.pointers.get());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return FramePicture::Status::Ok;
}

// The 1-bit rows of a frame at factor, as the stored pictures keep it.
bool greyRows(const uint8_t* frame, int factor, Rows& image) {
    if (!factorInRange(factor)) return false;
    const int width = frameWidth * factor;
    const png_size_t rowBytes = (static_cast<png_size_t>(width) + 7) / 8;
    if (!image.allocate(rowBytes, frameHeight * factor, factor)) return false;
    for (int y = 0; y < frameHeight; ++y) {
        png_bytep row = image.pointers[y * factor];
        std::fill(row, row + rowBytes, png_byte{0});
        for (int x = 0; x < width; ++x) {
            if (lit(frame, x / factor, y)) row[x / 8] |= static_cast<png_byte>(0x80 >> (x % 8));
        }
    }
    return true;
}

}  // namespace

bool writeGreyPng(const uint8_t* frame, const std::string& path, int factor, Durability durability,
                  std::string* failure) {
    Rows image;
    if (!greyRows(frame, factor, image)) return false;
    return writeFileAtomically(
        path,
        [&](FILE* file) {
            return encode(file, image.pointers.get(), frameWidth * factor, frameHeight * factor, frameGrey1);
        },
        failure, durability);
}

std::vector<uint8_t> encodeGreyPng(const uint8_t* frame, int factor) {
    Rows image;
    if (!greyRows(frame, factor, image)) return {};
    return encodedInMemory(image, factor, frameGrey1);
}

bool writeRgbPng(const uint8_t* rgb, int width, int height, const std::string& path, Durability durability) {
    if (width <= 0 || height <= 0) return false;
    const png_size_t rowBytes = static_cast<png_size_t>(width) * rgbSamples;
    Rows image;
    if (!image.allocate(rowBytes, height)) return false;
    std::copy(rgb, rgb + rowBytes * height, image.data.get());
    return writeFileAtomically(path,
                               [&](FILE* file) { return encode(file, image.pointers.get(), width, height, rgb8); },
                               nullptr, durability);
}

FramePicture readFramePng(const std::string& path, int factor) {
    FramePicture picture;
    if (!factorInRange(factor)) return picture;
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) {
        picture.status = errno == ENOENT ? FramePicture::Status::Missing : FramePicture::Status::Unreadable;
        return picture;
    }
    GreyImage image;
    picture.status = decodeGrey(file, frameWidth * factor, frameHeight * factor, image);
    fclose(file);
    picture.width = image.width;
    picture.height = image.height;
    if (picture.status != FramePicture::Status::Ok) return picture;
    for (int y = 0; y < frameHeight; ++y) {
        for (int x = 0; x < frameWidth; ++x) {
            const bool first = image.rows.pointers[y * factor][x * factor] >= 128;
            for (int dy = 0; dy < factor; ++dy) {
                for (int dx = 0; dx < factor; ++dx) {
                    if ((image.rows.pointers[y * factor + dy][x * factor + dx] >= 128) != first) {
                        picture.status = FramePicture::Status::NotSquares;
                        return picture;
                    }
                }
            }
            if (first) frame::light(picture.frame, x, y);
        }
    }
    return picture;
}
