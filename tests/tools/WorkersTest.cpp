#include "Workers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <iterator>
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

long threadsOfThisProcess() {
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return std::distance(begin(tasks), end(tasks));
}

} // namespace

// Threads started again after stop() take blocks as the first ones did; each round's block
// is answered by a thread, none left waiting for a thread that has ended.
TEST(Workers, StartAgainAfterStop) {
    Workers workers;
    workers.beginRun('.', 4);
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
    Workers workers;
    workers.beginRun('.', 8);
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

// The end of a run leaves the threads idle: the next run answers on the calling thread until
// its start(), which has the same threads answer, none started, with that run's separator.
TEST(Workers, ThreadsKeptBetweenRuns) {
    Workers workers;
    const long before = threadsOfThisProcess();
    workers.beginRun('.', 4);
    workers.start(2);
    // ThreadSanitizer starts a thread of its own with the first the program starts.
    const long started = threadsOfThisProcess();
    ASSERT_GE(started, before + 2);
    workers.endRun();
    EXPECT_FALSE(workers.threaded());
    EXPECT_EQ(threadsOfThisProcess(), started);

    workers.beginRun(',', 4);
    Block here;
    fill(here, "0\t1\t4\t0\t1\n");
    workers.submit(here);
    EXPECT_TRUE(here.answered);
    EXPECT_EQ(answersOf(here), "0,25\n");
    workers.start(2);
    ASSERT_TRUE(workers.threaded());
    EXPECT_EQ(threadsOfThisProcess(), started);
    Block there;
    fill(there, "0\t1\t4\t0\t3\n");
    workers.submit(there);
    workers.waitUntilAnswered(there);
    EXPECT_EQ(answersOf(there), "0,75\n");
    workers.endRun();
}

// Once a run has ended no thread touches its blocks, which go with it: a block a thread took
// is answered whole, one still waiting is answered by whoever waits for it. The sanitizers
// see a thread that would still answer one.
TEST(Workers, RunEndsWithNoBlockInHand) {
    Workers workers;
    for (int run = 0; run < 20; ++run) {
        workers.beginRun('.', 8);
        workers.start(4);
        std::string text;
        for (int line = 0; line < 500; ++line)
            text += "0\t1\t4\t0\t1\n";
        Block blocks[8];
        for (Block& block : blocks) {
            fill(block, text);
            workers.submit(block);
        }
        workers.endRun();
        for (Block& block : blocks) {
            workers.waitUntilAnswered(block);
            ASSERT_EQ(block.answeredLines, 500);
        }
    }
}
