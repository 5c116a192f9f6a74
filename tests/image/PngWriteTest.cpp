/*
 * Checks the files writePng() makes and the state of the folder when it succeeds or fails. A table
 * of small frames with the white pixels they must produce is run through two independent decoders,
 * libpng's simplified reader and a Python script, which both fill a Picture to compare. The
 * failure cases put a writer that reports a full disk in place with setFileWriter(), or use
 * targets that cannot be created, and expect the reason as text and an unchanged folder.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <memory>
#include <sstream>

#include "image/AtomicFile.h"
#include "image/Png.h"
#include "tests/image/PngTestFiles.h"

namespace {

// index is page * 128 + column, from 0 to 1023, and bit 0 of value is the top row of that page.
struct FrameByte {
    int index;
    uint8_t value;
};

// Bytes not listed are zero. white is given in pixels of the enlarged image, not of the frame.
struct PictureCase {
    const char* name;
    std::vector<FrameByte> bytes;
    int factor;
    PixelSet white;
};

const std::vector<PictureCase>& pictureCases() {
    // In the (10, 31) case, byte 3 * 128 + 10 is column 10 of page 3, and 0x80 is its lowest row,
    // 3 * 8 + 7 = 31. Factor 2 turns that into x 20 to 21 and y 62 to 63.
    static const std::vector<PictureCase> cases = {
        {"dark frame at factor 1", {}, 1, {}},
        {"top-left pixel at factor 4", {{0, 0x01}}, 4, rectangle(0, 0, 3, 3)},
        {"bottom-right pixel at factor 4", {{1023, 0x80}}, 4, rectangle(508, 252, 511, 255)},
        {"pixel (10, 31) at factor 2", {{3 * 128 + 10, 0x80}}, 2, rectangle(20, 62, 21, 63)},
        {"column of page 1 at factor 1", {{128 + 5, 0xFF}}, 1, rectangle(5, 8, 5, 15)},
        {"top-left pixel at factor 12", {{0, 0x01}}, 12, rectangle(0, 0, 11, 11)},
    };
    return cases;
}

Frame frameOf(const PictureCase& c) {
    Frame frame{};
    for (const FrameByte& b : c.bytes) frame[b.index] = b.value;
    return frame;
}

// What a decoder saw: the size and which pixels were white; any grey or coloured pixel is counted.
struct Picture {
    int width = 0;
    int height = 0;
    PixelSet white;
    int impure = 0;
};

// Decodes with libpng's simplified reader, a different road than the verifier under test.
bool readPlainRgb(const std::string& path, Picture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // After the begin call, format describes the file itself. Requiring plain RGB rejects alpha,
    // grey, palette and 16-bit files, which libpng would otherwise convert unnoticed.
    if (image.format != PNG_FORMAT_RGB) {
        // The begin call leaves reader state in image. Leaving before png_image_finish_read(),
        // which releases it, means freeing it by hand.
        png_image_free(&image);
        return false;
    }
    std::vector<png_byte> samples(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, samples.data(), 0, nullptr)) return false;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const png_byte* p = &samples[(static_cast<size_t>(y) * picture.width + x) * 3];
            // A pixel counts as white with all three samples at 255 and as dark with all at 0;
            // anything between, or a mix such as 255, 0, 0, raises impure.
            if (p[0] == 255 && p[1] == 255 && p[2] == 255) picture.white.insert({x, y});
            else if (p[0] != 0 || p[1] != 0 || p[2] != 0) ++picture.impure;
        }
    }
    return true;
}

// Runs the zlib-only Python decoder; false when it fails or reports an impure pixel.
bool readWithPython(const std::string& path, Picture& picture) {
    // The script path is relative, so the test has to run from the folder that contains tests. The
    // quotes keep a path with spaces in one argument.
    const std::string command = "python3 tests/image/decode_png.py '" + path + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return false;
    std::string output;
    char chunk[4096];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, pipe.get())) > 0) output.append(chunk, got);
    // release() takes the pipe from the unique_ptr, so it is closed once, here, where the exit
    // status can be read. On earlier returns the deleter closes it.
    if (pclose(pipe.release()) != 0) return false;
    std::istringstream lines(output);
    // The output starts with width and height; after that come pairs of x and y, one for each
    // white pixel, until the text ends.
    lines >> picture.width >> picture.height;
    int x, y;
    while (lines >> x >> y) picture.white.insert({x, y});
    return true;
}

TEST(WritePng, RejectsFactorOutsideOneToTwelveAndCreatesNothing) {
    TempDir dir;
    const Frame frame{};
    for (int factor : {0, 13, -1, INT_MIN, INT_MAX}) {
        EXPECT_FALSE(writePng(frame.data(), dir.file("out.png"), factor)) << "factor " << factor;
        // Checked inside the loop, so a stray file is reported with the factor that left it.
        EXPECT_TRUE(dir.listing().empty()) << "factor " << factor;
    }
}

TEST(WritePng, ImageIsAnEnlargedCopyOfTheFrame) {
    for (const PictureCase& c : pictureCases()) {
        TempDir dir;
        const std::string path = dir.file("frame.png");
        const Frame frame = frameOf(c);
        ASSERT_TRUE(writePng(frame.data(), path, c.factor)) << c.name;
        Picture picture;
        ASSERT_TRUE(readPlainRgb(path, picture)) << c.name << ": not a plain 8-bit RGB PNG";
        EXPECT_EQ(picture.width, 128 * c.factor) << c.name;
        EXPECT_EQ(picture.height, 64 * c.factor) << c.name;
        EXPECT_EQ(picture.white, c.white) << c.name;
        EXPECT_EQ(picture.impure, 0) << c.name;
    }
}

TEST(WritePng, ZlibOnlyDecoderSeesTheSamePicture) {
    // A machine without Python skips this test instead of failing it; the libpng test above still
    // covers the same table.
    if (std::system("python3 -c '' > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not available";
    for (const PictureCase& c : pictureCases()) {
        if (c.factor > 4) continue;  // a byte-by-byte Python decoder is slow on the largest images
        TempDir dir;
        const std::string path = dir.file("frame.png");
        const Frame frame = frameOf(c);
        ASSERT_TRUE(writePng(frame.data(), path, c.factor)) << c.name;
        Picture picture;
        ASSERT_TRUE(readWithPython(path, picture)) << c.name;
        EXPECT_EQ(picture.width, 128 * c.factor) << c.name;
        EXPECT_EQ(picture.height, 64 * c.factor) << c.name;
        EXPECT_EQ(picture.white, c.white) << c.name;
    }
}

TEST(WritePng, ReplacesAnExistingFileAndLeavesNoTemporaryFile) {
    TempDir dir;
    const std::string path = dir.file("shot.png");
    writeBytes(path, "an older, longer file that must disappear completely");
    Frame frame{};
    // Byte 517 is page 4, column 5, and 0x24 sets bits 2 and 5, so pixels (5, 34) and (5, 37) are
    // lit.
    frame[517] = 0x24;
    ASSERT_TRUE(writePng(frame.data(), path, 3));
    EXPECT_TRUE(verifyPng(frame.data(), path, 3));
    EXPECT_EQ(dir.listing(), std::set<std::string>{"shot.png"});
}

// A disk that is full after this many writes.
int writesLeft = 0;

// Stands in for write(): with writesLeft at 0 the very first call fails, and so do later ones as
// the count goes on falling. errno must be set because the expected reason is the system's text
// for it.
ssize_t fillsUp(int fd, const void* bytes, size_t size) {
    if (writesLeft-- > 0) return ::write(fd, bytes, size);
    errno = ENOSPC;
    return -1;
}

TEST(WritePng, FailedWriteLeavesTheFolderAsItWasAndSaysWhy) {
    struct Case {
        const char* name;
        const char* existingFolder;  // created before the write, or null
        const char* target;
        int writes;  // before the disk is full; -1 never
        const char* reason;
    };
    const Case cases[] = {
        {"folder of the target is missing", nullptr, "missing/shot.png", -1, "No such file or directory"},
        {"target is an existing folder", "shot.png", "shot.png", -1, "Is a directory"},
        {"target names a folder with a trailing slash", "shots", "shots/", -1, "Not a directory"},
        {"a file where the folder belongs", nullptr, "file/shot.png", -1, "Not a directory"},
        {"disk is full", nullptr, "shot.png", 0, "No space left on device"},
    };
    const Frame frame{};
    for (const Case& c : cases) {
        TempDir dir;
        if (c.existingFolder) std::filesystem::create_directory(dir.file(c.existingFolder));
        // Present in every case, so it serves the path that runs through a file and also shows
        // that a failure leaves neighbours in place. It has to exist before the listing is taken.
        writeBytes(dir.file("file"), "not a folder");
        const std::set<std::string> before = dir.listing();
        writesLeft = c.writes;
        setFileWriter(c.writes >= 0 ? fillsUp : nullptr);
        std::string reason;
        EXPECT_FALSE(writePng(frame.data(), dir.file(c.target), 1, &reason)) << c.name;
        // The replaced writer would otherwise stay in place for later writes in this program.
        // EXPECT_FALSE does not leave the function when it fails, so this line is still reached.
        setFileWriter(nullptr);
        EXPECT_EQ(reason, c.reason) << c.name;
        EXPECT_EQ(dir.listing(), before) << c.name;
    }
}

}  // namespace
