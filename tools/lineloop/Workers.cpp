#include "Workers.h"

#include "CheckedIo.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <new>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

namespace {

#if defined(__SANITIZE_THREAD__)
#define THREADS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define THREADS_SANITIZED 1
#endif
#endif

#ifdef THREADS_SANITIZED
// ThreadSanitizer keeps its own records on each thread's stack, and refuses to start a
// thread whose stack is below about 900 KB: the threads would silently never run.
constexpr size_t kStackSize = 2 * 1024 * 1024;
#else
// A worker answers one line at a time with a few kilobytes of stack (the line's bytes and
// its answer are on the heap); this leaves room to spare at a small part of the usual 8 MB,
// so that under a limit on address space the threads cost little of it.
constexpr size_t kStackSize = 256 * 1024;
#endif

} // namespace

Workers::~Workers() {
    stop();
    if (answeredSignal_ >= 0)
        close(answeredSignal_);
}

void Workers::beginRun(char separator, size_t queued) {
    std::lock_guard lock(mutex_);
    separator_ = separator;
    waiting_.assign(queued, nullptr);
    firstWaiting_ = 0;
    waitingCount_ = 0;
}

void Workers::endRun() {
    {
        std::unique_lock lock(mutex_);
        waitingCount_ = 0;
        blockAnswered_.wait(lock, [this] { return inHand_ == 0; });
    }
    threaded_ = false;
    // The next run starts as the first did, with no answer told that it did not give.
    uint64_t answers;
    if (answeredSignal_ >= 0)
        while (read(answeredSignal_, &answers, sizeof answers) < 0 && errno == EINTR) {
        }
}

void Workers::start(int count) {
#ifdef M_ARENA_MAX
    // The threads share the program's one heap. The C library would give each its own,
    // reserving 64 MB of address space apiece that it never gives back, which a limit on
    // address space may not allow: the run would then find no memory where one thread
    // finishes. The answers' small strings come from each thread's own cache all the same.
    mallopt(M_ARENA_MAX, 1);
#endif
    if (answeredSignal_ < 0)
        answeredSignal_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (answeredSignal_ < 0)
        return;
    {
        // After stop() the threads are gone, and none would take a block without this.
        std::lock_guard lock(mutex_);
        stopping_ = false;
    }
    try {
        threads_.reserve(count);
    } catch (const std::bad_alloc&) {
        // Those left idle by an earlier run answer alone.
        count = static_cast<int>(threads_.size());
    }
    while (static_cast<int>(threads_.size()) < count && startOne()) {
    }
    threaded_ = !threads_.empty();
}

bool Workers::startOne() {
    // The stack is the program's own, not the C library's, which keeps the stacks of
    // ended threads for new ones: stopped, a thread gives back all its memory.
    const size_t guard = sysconf(_SC_PAGESIZE);
    const size_t size = guard + kStackSize;
    void* memory =
        mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (memory == MAP_FAILED)
        return false;
    pthread_attr_t attributes;
    bool started = false;
    if (mprotect(memory, guard, PROT_NONE) == 0 && pthread_attr_init(&attributes) == 0) {
        // The thread takes none of the signals sent to the program, which it would start
        // with: a stop signal has to interrupt the thread that reads and writes.
        sigset_t all, before;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, &before);
        pthread_t id;
        started = pthread_attr_setstack(&attributes, static_cast<char*>(memory) + guard,
                                        kStackSize) == 0 &&
                  pthread_create(&id, &attributes, &Workers::run, this) == 0;
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
        pthread_attr_destroy(&attributes);
        if (started)
            threads_.push_back({id, memory, size});
    }
    if (!started)
        munmap(memory, size);
    return started;
}

void Workers::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    workWaiting_.notify_all();
    for (const Thread& thread : threads_) {
        pthread_join(thread.id, nullptr);
        munmap(thread.memory, thread.size);
    }
    threads_.clear();
    threaded_ = false;
    waitingCount_ = 0;
}

void Workers::answerHere(Block& block) {
    AnswerBlock(block, separator_);
    std::lock_guard lock(mutex_);
    block.answered = true;
}

void Workers::submit(Block& block) {
    block.answered = false;
    if (!threaded_)
        return answerHere(block);
    {
        std::lock_guard lock(mutex_);
        waiting_[(firstWaiting_ + waitingCount_++) % waiting_.size()] = &block;
    }
    workWaiting_.notify_one();
}

bool Workers::answered(const Block& block) {
    std::lock_guard lock(mutex_);
    return block.answered;
}

void Workers::waitUntilAnswered(Block& block) {
    if (!threaded_) {
        if (!block.answered)
            answerHere(block);
        return;
    }
    std::unique_lock lock(mutex_);
    blockAnswered_.wait(lock, [&] { return block.answered; });
}

bool Workers::waitForInputOrAnswer(int fd) {
    pollfd waits[] = {{fd, POLLIN, 0}, {answeredSignal_, POLLIN, 0}};
    // Through the one seam for the system's reads and polls, as the loop's own reads are.
    while (systemCalls.poll(waits, 2, -1) < 0 && errno == EINTR) {
    }
    if (waits[1].revents) {
        uint64_t answers;
        while (read(answeredSignal_, &answers, sizeof answers) < 0 && errno == EINTR) {
        }
    }
    // The end of the input or an error on it is there to read as well.
    return waits[0].revents != 0;
}

void* Workers::run(void* workers) {
    static_cast<Workers*>(workers)->work();
    return nullptr;
}

void Workers::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        workWaiting_.wait(lock, [this] { return stopping_ || waitingCount_ > 0; });
        if (stopping_)
            return;
        Block& block = *waiting_[firstWaiting_];
        firstWaiting_ = (firstWaiting_ + 1) % waiting_.size();
        --waitingCount_;
        ++inHand_;
        lock.unlock();
        AnswerBlock(block, separator_);
        lock.lock();
        --inHand_;
        block.answered = true;
        blockAnswered_.notify_all();
        const uint64_t one = 1;
        // Nothing to do when it fails: its counter is full, and the reader wakes anyway.
        [[maybe_unused]] const ssize_t told = write(answeredSignal_, &one, sizeof one);
    }
}
