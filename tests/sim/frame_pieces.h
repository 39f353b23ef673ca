#pragma once

// The frame parser's promise for any byte stream, checked by the parser and boot loader tests:
// every byte ends up in exactly one frame, in order, and the way the stream is cut into pieces
// does not change the frames.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "sim/link/frame_parser.h"
#include "sim/sim_test_support.h"

namespace zqx::sim::test {

// Feeds input whole to one parser and in random pieces of 1 to 7 bytes to another (both with or
// without the boot loader), then resets both: each must give back every byte in exactly one
// frame, in order, the same frames apart from where dropped bytes are reported, and neither
// may still be in the boot loader.
inline ::testing::AssertionResult SameFramesWholeAndInPieces(const Bytes& input,
                                                             bool withBootLoader,
                                                             std::mt19937& random) {
    FrameParser whole(withBootLoader);
    FrameParser pieces(withBootLoader);
    std::vector<BoardFrame> wholeFrames;
    std::vector<BoardFrame> pieceFrames;
    whole.Feed(input.data(), input.size(), wholeFrames);
    for (std::size_t at = 0; at < input.size();) {
        const std::size_t n = std::min<std::size_t>(1 + random() % 7, input.size() - at);
        pieces.Feed(input.data() + at, n, pieceFrames);
        at += n;
    }
    whole.Reset(wholeFrames);
    pieces.Reset(pieceFrames);
    if (whole.InBootLoader() || pieces.InBootLoader()) {
        return ::testing::AssertionFailure() << "still in the boot loader after the reset";
    }
    for (const auto* frames : {&wholeFrames, &pieceFrames}) {
        Bytes joined;
        for (const BoardFrame& frame : *frames) {
            if (frame.bytes.empty()) {
                return ::testing::AssertionFailure() << "an empty frame";
            }
            joined.insert(joined.end(), frame.bytes.begin(), frame.bytes.end());
        }
        if (joined != input) {
            return ::testing::AssertionFailure() << "the frames do not give back the bytes";
        }
    }
    const auto kept = [](const std::vector<BoardFrame>& frames) {
        std::vector<std::pair<FrameKind, Bytes>> result;
        for (const BoardFrame& frame : frames) {
            if (frame.kind != FrameKind::Dropped) {
                result.emplace_back(frame.kind, frame.bytes);
            }
        }
        return result;
    };
    if (kept(pieceFrames) != kept(wholeFrames)) {
        return ::testing::AssertionFailure() << "the pieces changed the frames";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace zqx::sim::test
