/*
 * Checks that verifyPng() accepts a file just when it shows the given frame at the given factor.
 * Accepted files come from writePng() or from libpng's simplified writer in other pixel formats.
 * Rejected ones are good files cut or damaged, or files put together from signature, chunk() and
 * compressed(), so that a single thing is wrong while the checksums stay right. Most of the cases
 * share sampleFrame() and the 512 by 256 size that factor 4 gives.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <functional>

#include "image/Png.h"
#include "tests/image/PngTestFiles.h"

namespace {

constexpr int factor = 4;
constexpr int width = 128 * factor;
constexpr int height = 64 * factor;

// Byte 0 lights (0, 0) and (0, 7). Byte 300 is page 2, column 44, and 0x3C lights its rows 18 to
// 21. Byte 1023 lights the last pixel, (127, 63).
Frame sampleFrame() {
    Frame frame{};
    frame[0] = 0x81;
    frame[300] = 0x3C;
    frame[1023] = 0x80;
    return frame;
}

bool lit(const Frame& frame, int x, int y) {
    return frame[(y / 8) * 128 + x] & (1 << (y % 8));
}

// The frame at the test factor with another encoder, as samples per pixel of the given format.
template <typename Sample>
std::vector<Sample> encodeSamples(const Frame& frame, int channels, Sample white, Sample alpha) {
    // white must be the full scale of the sample type, 255 or 65535. alpha is used just for four
    // channels, so callers with three may pass anything.
    std::vector<Sample> samples;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Integer division maps each 4 by 4 block back to one frame pixel: x from 4 to 7 gives
            // column 1.
            const Sample value = lit(frame, x / factor, y / factor) ? white : 0;
            for (int k = 0; k < 3; ++k) samples.push_back(value);
            if (channels == 4) samples.push_back(alpha);
        }
    return samples;
}

bool writeSimplified(const std::string& path, png_uint_32 format, const void* samples,
                     const void* colormap = nullptr, png_uint_32 colormapEntries = 0) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = format;
    image.colormap_entries = colormapEntries;
    // The first 0 tells libpng not to reduce 16-bit samples to 8 bits, which the 16-bit case
    // needs. The second means rows are packed without padding. The colormap matters for palette
    // formats alone and stays null otherwise.
    return png_image_write_to_file(&image, path.c_str(), 0, samples, 0, colormap) != 0;
}

// PNG stores its integers with the highest byte first: 512 becomes 00 00 02 00.
std::string bigEndian32(uint32_t value) {
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

// The length counts the body alone, while the checksum covers type and body but not the length.
// Mixing these up would make each hand-made file fail for the wrong reason.
std::string chunk(const std::string& type, const std::string& body) {
    const std::string typed = type + body;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(typed.data()), typed.size());
    return bigEndian32(static_cast<uint32_t>(body.size())) + typed + bigEndian32(static_cast<uint32_t>(crc));
}

const std::string signature("\x89PNG\r\n\x1a\n", 8);

// Signature and header of an 8-bit RGB image of the given size.
std::string rgbHeader(uint32_t w, uint32_t h) {
    // The five bytes are bit depth 8, colour type 2 for RGB, and zero for compression, filter and
    // interlace. The explicit length is needed because the string would otherwise end at the first
    // zero.
    return signature + chunk("IHDR", bigEndian32(w) + bigEndian32(h) + std::string("\x08\x02\x00\x00\x00", 5));
}

// compressBound() gives the worst-case size, so the buffer is large enough. size goes in as the
// capacity and comes back as the bytes used, and resize() cuts off the unused tail.
std::string compressed(const std::string& raw) {
    std::string out(compressBound(raw.size()), '\0');
    uLongf size = out.size();
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()), raw.size());
    out.resize(size);
    return out;
}

// Leaves good.png in the given folder as a side effect, so a caller must use another name for its
// own file.
std::string goodFileBytes(const TempDir& dir) {
    const Frame frame = sampleFrame();
    writePng(frame.data(), dir.file("good.png"), factor);
    return readBytes(dir.file("good.png"));
}

TEST(VerifyPng, AcceptsItsOwnFileAtEveryFactorItTries) {
    const Frame frame = sampleFrame();
    for (int f : {1, 4, 12}) {
        TempDir dir;
        ASSERT_TRUE(writePng(frame.data(), dir.file("f.png"), f)) << "factor " << f;
        EXPECT_TRUE(verifyPng(frame.data(), dir.file("f.png"), f)) << "factor " << f;
    }
}

TEST(VerifyPng, RejectsAnotherPictureOrSize) {
    struct Case {
        const char* name;
        int byteToChange;
        uint8_t bitToFlip;
        int verifyFactor;
    };
    // The change goes into the expected frame, not the file, so one file serves all cases. Byte
    // 700 is page 5, column 60, and 0x10 is its row 4, which is pixel (60, 44), dark in the
    // sample. An index of -1 leaves the frame as written and varies just the factor.
    const Case cases[] = {
        {"one dark pixel lit", 700, 0x10, factor},
        {"one lit pixel dark", 1023, 0x80, factor},
        {"right picture, smaller factor", -1, 0, factor - 1},
        {"right picture, larger factor", -1, 0, factor + 1},
        {"factor out of range", -1, 0, 0},
    };
    TempDir dir;
    const Frame written = sampleFrame();
    ASSERT_TRUE(writePng(written.data(), dir.file("f.png"), factor));
    for (const Case& c : cases) {
        Frame expected = written;
        if (c.byteToChange >= 0) expected[c.byteToChange] ^= c.bitToFlip;
        EXPECT_FALSE(verifyPng(expected.data(), dir.file("f.png"), c.verifyFactor)) << c.name;
    }
}

TEST(VerifyPng, AcceptsOtherEncodingsOfTheSamePicture) {
    const Frame frame = sampleFrame();
    TempDir dir;
    // An alpha of 0x40 is far from opaque, so a verifier that blended the pixels with a background
    // would see grey in place of white and refuse the file.
    const auto rgba = encodeSamples<png_byte>(frame, 4, 255, 0x40);
    ASSERT_TRUE(writeSimplified(dir.file("alpha.png"), PNG_FORMAT_RGBA, rgba.data()));
    EXPECT_TRUE(verifyPng(frame.data(), dir.file("alpha.png"), factor)) << "extra alpha channel";

    // Entry 0 is black and entry 1 is white, so an index is simply whether the frame pixel is lit.
    const png_byte colormap[] = {0, 0, 0, 255, 255, 255};
    std::vector<png_byte> indices;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) indices.push_back(lit(frame, x / factor, y / factor) ? 1 : 0);
    ASSERT_TRUE(writeSimplified(dir.file("palette.png"), PNG_FORMAT_RGB_COLORMAP, indices.data(), colormap, 2));
    EXPECT_TRUE(verifyPng(frame.data(), dir.file("palette.png"), factor)) << "palette image";

    // A compressed comment far beyond the chunk limit is skipped, not inflated.
    const std::string good = goodFileBytes(dir);
    // The header chunk takes 25 bytes: 4 for the length, 4 for the type, 13 for the body and 4 for
    // the checksum. The comment goes in straight after it, since the header must be the first
    // chunk.
    const size_t afterHeader = signature.size() + 25;
    // The two zero bytes end the keyword and name the compression method. The text behind them
    // inflates to 16 MiB.
    const std::string comment = "Comment" + std::string(2, '\0') + compressed(std::string(16 << 20, 'A'));
    writeBytes(dir.file("comment.png"), good.substr(0, afterHeader) + chunk("zTXt", comment) + good.substr(afterHeader));
    EXPECT_TRUE(verifyPng(frame.data(), dir.file("comment.png"), factor)) << "oversized compressed comment";
}

TEST(VerifyPng, RejectsFilesThatAreNotThisPicture) {
    struct Case {
        const char* name;
        std::function<void(const TempDir&, const std::string&)> make;  // creates the file at the path
    };
    const Case cases[] = {
        {"missing file", [](const TempDir&, const std::string&) {}},
        {"folder", [](const TempDir&, const std::string& p) { std::filesystem::create_directory(p); }},
        {"empty file", [](const TempDir&, const std::string& p) { writeBytes(p, ""); }},
        {"text file", [](const TempDir&, const std::string& p) { writeBytes(p, "SIMULATION: not an image\n"); }},
        {"signature only", [](const TempDir&, const std::string& p) { writeBytes(p, signature); }},
        {"header without image data",
         [](const TempDir&, const std::string& p) { writeBytes(p, rgbHeader(width, height)); }},
        {"first half of a good file",
         [](const TempDir& d, const std::string& p) {
             const std::string good = goodFileBytes(d);
             writeBytes(p, good.substr(0, good.size() / 2));
         }},
        {"good file without its last byte",
         [](const TempDir& d, const std::string& p) {
             const std::string good = goodFileBytes(d);
             // The missing byte belongs to the checksum of the closing chunk, so the pixels are
             // all there. Rejecting this file means reading on to the end after the last row.
             writeBytes(p, good.substr(0, good.size() - 1));
         }},
        {"image data byte damaged",
         [](const TempDir& d, const std::string& p) {
             std::string good = goodFileBytes(d);
             // The offset passes the four type letters and 16 bytes of data. The stored checksum
             // is not updated, so it no longer matches.
             good[good.find("IDAT") + 20] ^= 0x55;
             writeBytes(p, good);
         }},
        {"image data not deflate, checksums right",
         [](const TempDir&, const std::string& p) {
             // A zlib stream has 8 in the low four bits of its first byte; 0x5A has 10 there. As
             // chunk() computes valid checksums, the failure has to come from inflating.
             writeBytes(p, rgbHeader(width, height) + chunk("IDAT", std::string(64, '\x5A')) + chunk("IEND", ""));
         }},
        {"too little image data",
         [](const TempDir&, const std::string& p) {
             // Each row needs a filter byte and 512 * 3 samples, 1537 bytes in all, so 100 bytes
             // do not fill even the first of 256 rows.
             writeBytes(p, rgbHeader(width, height) + chunk("IDAT", compressed(std::string(100, '\0'))) +
                               chunk("IEND", ""));
         }},
        {"huge dimensions in the header",
         [](const TempDir&, const std::string& p) {
             // At three bytes per pixel this header promises 30 billion bytes, so the size has to
             // be compared with the expected one before memory is reserved for it.
             writeBytes(p, rgbHeader(100000, 100000) + chunk("IDAT", compressed(std::string(100, '\0'))) +
                               chunk("IEND", ""));
         }},
        {"16-bit samples",
         [](const TempDir&, const std::string& p) {
             // Size and picture are right here and 65535 is full white, so the sample depth is
             // what sets this file apart.
             const auto samples = encodeSamples<png_uint_16>(sampleFrame(), 3, 65535, 0);
             writeSimplified(p, PNG_FORMAT_LINEAR_RGB, samples.data());
         }},
    };
    const Frame frame = sampleFrame();
    for (const Case& c : cases) {
        // A new folder for each case keeps files of one case, such as good.png, away from the
        // next.
        TempDir dir;
        const std::string path = dir.file("candidate.png");
        c.make(dir, path);
        EXPECT_FALSE(verifyPng(frame.data(), path, factor)) << c.name;
    }
}

}  // namespace
