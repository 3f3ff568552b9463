#include "Workers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace {

// A block holding the text, its lines numbered from 1.
void fill(Block& block, std::string_view text) {
    ASSERT_TRUE(block.reserve(kBlockSize));
    std::memcpy(block.data, text.data(), text.size());
    block.size = text.size();
    block.takeLines(0, text.size(), 1);
}

std::string answersOf(const Block& block) {
    std::string text;
    block.answers.writeEach([&text](std::span<const std::string_view> pieces) {
        for (std::string_view piece : pieces)
            text += piece;
        return 0;
    });
    return text;
}

} // namespace

// Threads started again after stop() take blocks as the first ones did; each round's block
// is answered by a thread, none left waiting for a thread that has ended.
TEST(Workers, StartAgainAfterStop) {
    Workers workers('.', 4);
    for (int round = 0; round < 3; ++round) {
        workers.start(2);
        ASSERT_TRUE(workers.threaded());
        Block block;
        fill(block, "0\t5\t10\t0\t100\n1\t2\n");
        workers.submit(block);
        workers.waitUntilAnswered(block);
        EXPECT_EQ(answersOf(block),
                  "50\nerror: line 2: expected 5 fields separated by TAB, found 2\n");
        workers.stop();
        EXPECT_FALSE(workers.threaded());
    }
}

// Blocks handed in and not yet taken when the threads stop are answered by whoever waits
// for them.
TEST(Workers, BlocksWaitingAtStopAnsweredByTheWaiter) {
    Workers workers('.', 8);
    workers.start(1);
    Block blocks[6];
    for (Block& block : blocks) {
        fill(block, "0\t1\t4\t0\t1\n");
        workers.submit(block);
    }
    workers.stop();
    for (Block& block : blocks) {
        workers.waitUntilAnswered(block);
        EXPECT_EQ(answersOf(block), "0.25\n");
    }
}
