/*
 * Writes timed frames with writeGif(), reads the file back with decodeGif() and compares sizes,
 * delays and lit pixels with what went in. Expected pixels come from enlarged(), which works from
 * the frame bytes, and actual ones from whiteOf(), which works from the decoded canvas. Further
 * tests cover refused arguments, failed writes and the size of a longer clip recorded from the
 * Simulator through a FrameSequence.
 */
#include <gtest/gtest.h>

#include <climits>

#include "image/Gif.h"
#include "simulator/Simulator.h"
#include "tests/image/PngTestFiles.h"
#include "tests/support/DecodedGif.h"

namespace {

// A byte holds eight rows of one column, with bit 0 at the top, and 128 bytes make a page. Pixel
// (127, 63) is therefore byte 7 * 128 + 127 = 1023, bit 7. The coordinates must lie inside 128 by
// 64, as nothing checks them.
FrameSequence::Frame withPixel(int x, int y) {
    FrameSequence::Frame frame{};
    frame[(y / 8) * 128 + x] |= uint8_t(1u << (y % 8));
    return frame;
}

// The lit pixels of a decoded canvas.
PixelSet whiteOf(const DecodedGif& gif, size_t i) {
    PixelSet white;
    for (int y = 0; y < gif.height; ++y)
        for (int x = 0; x < gif.width; ++x)
            if (gif.canvases[i][size_t(y * gif.width + x)]) white.insert({x, y});
    return white;
}

// Each lit pixel becomes a square of factor by factor output pixels: (5, 5) at factor 2 covers
// (10, 10) to (11, 11).
PixelSet enlarged(const FrameSequence::Frame& frame, int factor) {
    PixelSet pixels;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x)
            if (frame[(y / 8) * 128 + x] & (1u << (y % 8)))
                for (const auto& p : rectangle(x * factor, y * factor, x * factor + factor - 1, y * factor + factor - 1))
                    pixels.insert(p);
    return pixels;
}

TEST(WriteGif, DecodesToTheFramesWithTheirDelays) {
    FrameSequence::Frame both = withPixel(0, 0);
    both[1023] |= 0x80;
    // The steps light one corner, add the opposite one, then clear the first. The last step shows
    // whether a frame can also turn pixels dark, and the middle ones whether unchanged pixels
    // persist.
    const std::vector<FrameSequence::Timed> frames = {
        {FrameSequence::Frame{}, 7}, {withPixel(0, 0), 2}, {both, 150}, {withPixel(127, 63), 33}};
    // 1 and 12 are the ends of the accepted range; 0 and 13 are refused in a test below.
    for (int factor : {1, 4, 12}) {
        TempDir dir;
        const std::string path = dir.file("flow.gif");
        ASSERT_TRUE(writeGif(frames, path, factor)) << "factor " << factor;
        DecodedGif gif;
        ASSERT_TRUE(decodeGif(path, gif)) << "factor " << factor;
        EXPECT_EQ(gif.width, 128 * factor);
        EXPECT_EQ(gif.height, 64 * factor);
        EXPECT_TRUE(gif.loopsForever) << "factor " << factor;
        EXPECT_EQ(gif.delays, (std::vector<int>{7, 2, 150, 33})) << "factor " << factor;
        ASSERT_EQ(gif.canvases.size(), frames.size());
        for (size_t i = 0; i < frames.size(); ++i)
            EXPECT_EQ(whiteOf(gif, i), enlarged(frames[i].pixels, factor)) << "factor " << factor << " frame " << i;
    }
}

// A GIF delay is a 16-bit number, at most 65535. Filling the first frame to that limit would leave
// 1 cs of the 65536, less than the 2 cs minimum, so the expected split is 65533 and 3. The second
// part must show the same picture as the first.
TEST(WriteGif, DelayBeyondTheFormatsLimitGoesOnInUnchangedFrames) {
    const std::vector<FrameSequence::Timed> frames = {{withPixel(5, 5), 65536}, {withPixel(6, 6), 2}};
    TempDir dir;
    const std::string path = dir.file("long.gif");
    ASSERT_TRUE(writeGif(frames, path, 2));
    DecodedGif gif;
    ASSERT_TRUE(decodeGif(path, gif));
    EXPECT_EQ(gif.delays, (std::vector<int>{65533, 3, 2}));
    ASSERT_EQ(gif.canvases.size(), 3u);
    EXPECT_EQ(whiteOf(gif, 0), enlarged(frames[0].pixels, 2));
    EXPECT_EQ(whiteOf(gif, 1), enlarged(frames[0].pixels, 2));
    EXPECT_EQ(whiteOf(gif, 2), enlarged(frames[1].pixels, 2));
}

TEST(WriteGif, RefusesBadArgumentsAndCreatesNothing) {
    TempDir dir;
    const std::vector<FrameSequence::Timed> one = {{FrameSequence::Frame{}, 10}};
    // With the two extreme values, 128 * factor does not fit an int, so the range has to be
    // checked before any size is computed.
    for (int factor : {0, 13, -1, INT_MIN, INT_MAX}) {
        EXPECT_FALSE(writeGif(one, dir.file("out.gif"), factor)) << "factor " << factor;
    }
    EXPECT_FALSE(writeGif({}, dir.file("out.gif"), 4)) << "no frames";
    EXPECT_TRUE(dir.listing().empty());
}

TEST(WriteGif, ReplacesAtomicallyAndLeavesNothingOnFailure) {
    TempDir dir;
    const std::vector<FrameSequence::Timed> one = {{withPixel(3, 3), 10}};
    const std::string path = dir.file("clip.gif");
    writeBytes(path, "an older, longer file that must disappear completely");
    ASSERT_TRUE(writeGif(one, path, 3));
    DecodedGif gif;
    ASSERT_TRUE(decodeGif(path, gif));
    EXPECT_EQ(whiteOf(gif, gif.canvases.size() - 1), enlarged(one[0].pixels, 3));
    // The listing holds the target alone, so a temporary file left beside it would fail here.
    EXPECT_EQ(dir.listing(), std::set<std::string>{"clip.gif"});

    EXPECT_FALSE(writeGif(one, dir.file("missing/clip.gif"), 3));
    std::filesystem::create_directory(dir.file("taken.gif"));
    EXPECT_FALSE(writeGif(one, dir.file("taken.gif"), 3)) << "a folder in the way";
    // Neither failed write may leave anything behind, and the earlier clip must still be there.
    EXPECT_EQ(dir.listing(), (std::set<std::string>{"clip.gif", "taken.gif"}));
}

// The size guide: ten seconds touring the 13 pages at factor 4 stays well under 100 KB.
TEST(WriteGif, PageTourAtFactorFourStaysSmall) {
    Simulator sim;
    FrameSequence sequence;
    uint64_t ms = 0;
    for (int page = 0; page < Simulator::pageCount(); ++page) {
        sim.goToPage(page);
        // step restarts on each page while ms runs on, so the times passed to show() never go
        // back. Each page gets 77 steps of 10 ms, and 13 pages make 10010 ms.
        for (int step = 0; step < 770; step += 10, ms += 10) {
            sim.advance(10);
            sim.render();
            sequence.show(sim.buffer(), ms);
        }
    }
    TempDir dir;
    const std::string path = dir.file("tour.gif");
    // ms is already one step past the last show() call, so the last picture gets its 10 ms as
    // well.
    ASSERT_TRUE(writeGif(sequence.finish(ms), path, 4));
    DecodedGif gif;
    ASSERT_TRUE(decodeGif(path, gif));
    EXPECT_EQ(gif.totalDelay(), int(ms / 10));
    // Each page has to contribute a frame of its own; a tour stuck on one picture would pass the
    // size check easily.
    EXPECT_GE(gif.delays.size(), size_t(Simulator::pageCount()));
    EXPECT_LT(std::filesystem::file_size(path), 100u * 1024u);
}

}  // namespace
