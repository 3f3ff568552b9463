#include "MemoryFallback.h"

#include "AddressSpace.h"
#include "BlockReader.h"
#include "CgroupMemoryLimit.h"
#include "Complaints.h"
#include "Workers.h"

#include <algorithm>

namespace {

using Written = OrderedWriter::Written;

// What the blocks in flight may hold together, their bytes and their answers. A block grown
// for a long line is answered by itself, once the blocks before it are written, as one
// thread answers it.
constexpr size_t kInFlightBudget = 64 * 1024 * 1024;

// The ring never holds more blocks than this, each keeping its buffer and the memory of its
// answers for the next: more would add memory, not speed.
constexpr size_t kMostBlocks = 40;

// What a block of the ring may hold at most: its bytes, those carried into it, and its answers.
constexpr size_t kBlockCost = 2 * kBlockSize + kBlockAnswerAllowance;

// The jobs whose ring, a block in hand and one waiting each and two more, fits in share.
uint64_t jobsWhoseRingFits(uint64_t share) {
    const uint64_t blocks = share / kBlockCost;
    return blocks > 2 ? (blocks - 2) / 2 : 1;
}

} // namespace

ThreadPlan PlanThreads(int jobs) {
    const uint64_t groupShare = CgroupMemoryLimit() / 4;
    const size_t budget = std::min<uint64_t>({kInFlightBudget, AddressSpaceLeft() / 4, groupShare});
    // Over the group's limit the program is killed, with nothing given up first: there the
    // threads are only as many as the blocks they would hold at once leave room for.
    jobs = static_cast<int>(std::min<uint64_t>(jobs, jobsWhoseRingFits(groupShare)));
    const size_t affordable = std::min(budget / kBlockCost, kMostBlocks);
    if (jobs == 1 || affordable < 3)
        return {0, 2, budget};
    const size_t blocks = std::min<size_t>(2 * jobs + 2, affordable);
    return {static_cast<int>(std::min<size_t>(jobs, blocks - 1)), blocks, budget};
}

void MemoryFallback::startThreads() {
    if (threads_ == 0 || workers_.threaded())
        return;
    workers_.start(threads_);
    if (workers_.threaded())
        writer_.widen();
    else
        threads_ = 0;
}

bool MemoryFallback::written(Written result) {
    while (result == Written::Short) {
        if (!shed())
            return outOfMemory();
        result = writer_.writeOldest();
    }
    return result == Written::Done;
}

// A step at a time: first the spare buffer of long lines, then the threads with their
// stacks, the answers made on them and the blocks that hold no input. From then on the lines
// are answered on this thread, as with --jobs 1, in about the memory --jobs 1 has. False
// when nothing is left to give up.
bool MemoryFallback::shed() {
    if (reader_.releaseSpare())
        return true;
    if (!workers_.threaded())
        return false;
    workers_.stop();
    threads_ = 0;
    writer_.unanswerInFlight();
    writer_.releaseIdle();
    return true;
}

// Memory ran out with nothing left to give up: the answers to the lines before the one it
// ran out on are written, and that line, the first not answered, is named.
bool MemoryFallback::outOfMemory() {
    Written result = Written::Done;
    while (writer_.inFlight() > 0 && (result = writer_.writeOldest()) == Written::Done) {
    }
    if (result != Written::Stopped)
        ComplainOfMemory(writer_.nextUnwritten());
    return false;
}
