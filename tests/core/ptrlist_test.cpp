/*
 * Pins down how PTRLIST manages its array and how QUEUE passes items between threads. The list
 * tests read myArray, myCapacity and myStart directly, because the live elements form a window
 * that begins at myStart and moves forward as front elements go. Two helpers build lists of
 * counted integers and turn lists into vectors for comparison. The queue tests begin with removal
 * that does not wait and end with a consumer thread that blocks until something is appended.
 */
#include "core/ptrlist.h"

#include "core/buf.h"
#include "core/rand.h"
#include "support/watchdog.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Reads through list(i), which counts from the front of the live window, so slots already vacated
// do not show up in the result.
template <typename T>
std::vector<T>
items(const PTRLIST<T> &list)
{
    std::vector<T> out;
    for (int i = 0; i < list.entries(); i++)
        out.push_back(list(i));
    return out;
}

// Appends one element at a time, so the capacity follows the growth steps: 10 for n from 1 to 10,
// 30 for 11.
PTRLIST<int>
countTo(int n)
{
    PTRLIST<int> list;
    for (int i = 0; i < n; i++)
        list.append(i);
    return list;
}

} // namespace

TEST(PtrlistTest, GrowthCapacitiesAndSlots)
{
    PTRLIST<int> list;
    EXPECT_EQ(list.myArray, nullptr);
    list.append(0);
    EXPECT_EQ(list.myCapacity, 10);

    list = countTo(11);
    EXPECT_EQ(list.myCapacity, 11); // a copy holds exactly its elements
    PTRLIST<int> grown;
    for (int i = 0; i < 11; i++) {
        grown.append(i);
        // Growth doubles the capacity and adds ten: 0, 10, 30, 70, 150. The eleventh element
        // causes the step to 30, and the 71st, appended below, the step to 150.
        EXPECT_EQ(grown.myCapacity, i < 10 ? 10 : 30);
    }
    for (int i = 0; i < 11; i++)
        EXPECT_EQ(grown.myArray[i], i);
    for (int i = 11; i < 71; i++)
        grown.append(i);
    EXPECT_EQ(grown.myCapacity, 150);
}

TEST(PtrlistTest, RemovedFrontMovesTheWindowUntilGrowth)
{
    PTRLIST<int> list;
    for (int i = 0; i < 10; i++)
        list.append(i);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(list.removeFirst(), i);
    EXPECT_EQ(list.myStart, 3);
    EXPECT_EQ(list.entries(), 7);
    EXPECT_EQ(list(0), 3);

    // The seven live elements fill slots 3 to 9, so the window touches the end of the array. The
    // append grows to 2 * 10 + 10 slots and moves the window back to slot 0.
    list.append(10);
    EXPECT_EQ(list.myCapacity, 30);
    EXPECT_EQ(list.myStart, 0);
    EXPECT_EQ(items(list), (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(PtrlistTest, RemoveFirstOnEmptyAndEmptying)
{
    PTRLIST<BUF> bufs;
    // With nothing to remove, a default-made element comes back and no array is allocated.
    EXPECT_EQ(bufs.removeFirst().buffer(), nullptr);
    EXPECT_EQ(bufs.entries(), 0);
    EXPECT_EQ(bufs.myCapacity, 0);

    PTRLIST<int> list = countTo(2);
    list.removeFirst();
    list.removeFirst();
    // Taking the last element puts the window back at slot 0 instead of leaving it at 2.
    EXPECT_EQ(list.myStart, 0);
    EXPECT_EQ(list.removeFirst(), 0);
}

TEST(PtrlistTest, QueueUseKeepsCapacityBounded)
{
    PTRLIST<int> pairs;
    for (int i = 0; i < 100000; i++) {
        pairs.append(i);
        // The list is empty after each round, so the window can start over at slot 0.
        EXPECT_EQ(pairs.removeFirst(), i);
    }
    EXPECT_EQ(pairs.myCapacity, 10);

    // Never empty: a few elements always in flight.
    PTRLIST<int> busy = countTo(3);
    // At most four elements are live here, yet the window reaches the end of the array again and
    // again. Growing each time would never stop, so the vacated front slots have to be reused.
    for (int i = 3; i < 100003; i++) {
        busy.append(i);
        ASSERT_EQ(busy.removeFirst(), i - 3);
    }
    EXPECT_EQ(busy.myCapacity, 10);
    EXPECT_EQ(items(busy), (std::vector<int>{100000, 100001, 100002}));
}

// Uses the reference count as a probe: `value` itself counts 1 and the list adds 2, giving 3
// before the removal. A vacated slot that still held its pointer would keep the count one too
// high.
TEST(PtrlistTest, VacatedSlotsKeepNothingAlive)
{
    typedef PTRLIST<std::shared_ptr<int>> LIST;
    auto value = std::make_shared<int>(7);
    struct CASE
    {
        const char *what;
        // The lambdas capture nothing, so they convert to plain function pointers and get the list
        // and the value as arguments.
        void (*remove)(LIST &, const std::shared_ptr<int> &);
        long useCount; // the list still holds the rest
    } cases[] = {
        {"removeFirst", [](LIST &l, const std::shared_ptr<int> &) { l.removeFirst(); }, 2},
        {"removeAt", [](LIST &l, const std::shared_ptr<int> &) { l.removeAt(0); }, 2},
        {"removePtr", [](LIST &l, const std::shared_ptr<int> &v) { l.removePtr(v); }, 1},
        {"clear", [](LIST &l, const std::shared_ptr<int> &) { l.clear(); }, 1},
        {"refill",
         [](LIST &l, const std::shared_ptr<int> &) {
             // Refilling three elements with one leaves two slots unused in the array, and these
             // have to let go of their pointers too.
             LIST shorter;
             shorter.append(std::make_shared<int>(9));
             l.refill(shorter);
         },
         1},
    };
    for (const CASE &c : cases) {
        LIST list;
        list.append(value);
        list.append(std::make_shared<int>(8));
        list.append(value);
        c.remove(list, value);
        EXPECT_EQ(value.use_count(), c.useCount) << c.what;
    }
    EXPECT_EQ(value.use_count(), 1);
}

TEST(PtrlistTest, RefillCopiesIntoTheArrayItHoldsWhenLargeEnough)
{
    // Capacity 10, the window moved off slot 0.
    PTRLIST<int> list = countTo(8);
    list.removeFirst();
    // A list copied on its way out of countTo would have only 8 slots, so the premise of the table
    // is checked first.
    ASSERT_EQ(list.myCapacity, 10);
    int *array = list.myArray;
    struct CASE
    {
        int length;
        bool sameArray;
    } cases[] = {{5, true}, {0, true}, {10, true}, {11, false}, {3, true}};
    // The cases run in order on one list. Lengths 5, 0 and 10 fit the ten slots, 11 forces a new
    // array, and 3 then stays in that new one, which is why `array` is updated at the end of each
    // round.
    for (const CASE &c : cases) {
        PTRLIST<int> src = countTo(c.length);
        for (int i = 0; i < c.length; i++)
            src(i) += 100;
        list.refill(src);
        EXPECT_EQ(items(list), items(src)) << c.length;
        EXPECT_EQ(list.myStart, 0);
        EXPECT_EQ(list.myArray == array, c.sameArray) << c.length;
        array = list.myArray;
    }
    // A list refilled from itself stays as it was.
    list.refill(list);
    EXPECT_EQ(items(list), (std::vector<int>{100, 101, 102}));
}

TEST(PtrlistTest, AssignmentAndCopyAreDeep)
{
    PTRLIST<int> empty;
    PTRLIST<int> list = countTo(5);
    list = empty;
    EXPECT_EQ(list.myCapacity, 0);
    EXPECT_EQ(list.myArray, nullptr);
    list.append(1);
    EXPECT_EQ(list.myCapacity, 10);

    PTRLIST<BUF> original;
    BUF b;
    b.strcpy("a");
    original.append(b);
    PTRLIST<BUF> copy(original);
    // Changes an element in place and then the length, so a shared element or a shared array would
    // show in `original`.
    copy(0).append('b');
    copy.append(b);
    EXPECT_STREQ(original(0).buffer(), "a");
    EXPECT_EQ(original.entries(), 1);
    EXPECT_STREQ(copy(0).buffer(), "ab");
    // Self-assignment must not release the elements before they have been copied.
    copy = copy;
    EXPECT_EQ(copy.entries(), 2);
}

TEST(PtrlistTest, RemovePtrAndRemoveAt)
{
    PTRLIST<int> list;
    // The value 4 is placed behind the front, in the middle and at the end, so every match has to
    // go and the gaps have to close in order.
    for (int v : {1, 4, 2, 4, 3, 4})
        list.append(v);
    list.removePtr(4);
    EXPECT_EQ(items(list), (std::vector<int>{1, 2, 3}));
    list.removePtr(9);
    EXPECT_EQ(items(list), (std::vector<int>{1, 2, 3}));
    list.removeAt(1);
    EXPECT_EQ(items(list), (std::vector<int>{1, 3}));
}

TEST(PtrlistTest, IndexAnywhereFillsWithZeros)
{
    PTRLIST<int> list;
    list.indexAnywhere(4) = 9;
    EXPECT_EQ(items(list), (std::vector<int>{0, 0, 0, 0, 9}));
    // An index inside the list returns the existing element and leaves the length alone.
    EXPECT_EQ(list.indexAnywhere(1), 0);
    EXPECT_EQ(list.entries(), 5);
}

TEST(PtrlistTest, StableSortKeepsEqualsInOrder)
{
    struct PAIR
    {
        int key, order;
        // Leaves `order` out of the comparison, so elements with the same key count as equal and
        // `order` shows whether they kept their places.
        bool operator<(const PAIR &o) const { return key < o.key; }
    };
    PTRLIST<PAIR> list;
    for (PAIR p : {PAIR{2, 0}, PAIR{1, 1}, PAIR{2, 2}, PAIR{1, 3}})
        list.append(p);
    list.removeFirst(); // sorts the live window only
    list.stableSort();
    std::vector<int> order;
    for (int i = 0; i < list.entries(); i++)
        order.push_back(list(i).order);
    EXPECT_EQ(order, (std::vector<int>{1, 3, 2}));
}

TEST(PtrlistTest, ShuffleDrawsFromTheBack)
{
    rand_setseed(1234);
    int draws[5];
    // The first four draws are those the shuffle should make. The fifth asks for 100 because
    // rand_choice(1) takes nothing from the generator and could not show where the sequence
    // stands.
    for (int n = 5; n >= 1; n--)
        draws[5 - n] = rand_choice(n == 1 ? 100 : n);
    std::vector<int> expect = {0, 1, 2, 3, 4};
    for (int i = 4; i >= 1; i--)
        std::swap(expect[i], expect[draws[4 - i]]);

    rand_setseed(1234);
    PTRLIST<int> list = countTo(5);
    list.shuffle();
    EXPECT_EQ(items(list), expect);
    EXPECT_EQ(rand_choice(100), draws[4]); // exactly four draws were made

    // A single element needs no swap, so the draw after it must still be the first of the seed.
    PTRLIST<int> one = countTo(1);
    rand_setseed(1234);
    one.shuffle();
    EXPECT_EQ(rand_choice(5), draws[0]);
}

TEST(PtrlistDeathTest, IndexErrorsAreAssertions)
{
    PTRLIST<int> list = countTo(3);
    // EXPECT_DEATH runs the statement in a child process and matches the assertion text as a
    // regular expression, hence the escaped parentheses. The list here stays intact for the next
    // check.
    EXPECT_DEATH(list.removeAt(list.entries()), "idx < entries\\(\\)");
    EXPECT_DEATH(list.removeAt(-1), "idx >= 0");
    EXPECT_DEATH(list(3), "idx >= 0 && idx < myEntries");
    EXPECT_DEATH(list.indexAnywhere(-1), "idx >= 0 && idx < myEntries");
    EXPECT_DEATH(list.set(3, 0), "idx < entries\\(\\)");
}

TEST(QueueTest, RemoveNeverBlocks)
{
    QUEUE<int> queue;
    int out = -1;
    EXPECT_FALSE(queue.remove(out));
    EXPECT_EQ(out, -1);
    queue.append(5);
    queue.append(6);
    EXPECT_EQ(queue.peekEntries(), 2);
    EXPECT_TRUE(queue.remove(out));
    EXPECT_EQ(out, 5);
    queue.clear();
    EXPECT_EQ(queue.peekEntries(), 0);
    EXPECT_FALSE(queue.remove(out));
}

TEST(QueueTest, ProducerAndConsumerOnTwoThreads)
{
    const int count = 20000;
    QUEUE<BUF> queue;
    auto consumer = std::async(std::launch::async, [&queue] {
        std::vector<int> got;
        // `count` needs no capture, being a constant initialised with a constant expression.
        for (int i = 0; i < count; i++)
            got.push_back(atoi(queue.waitAndRemove().buffer()));
        return got;
    });
    for (int i = 0; i < count; i++) {
        BUF b;
        b.sprintf("%d", i);
        queue.append(b);
    }
    std::vector<int> got = orb_awaitOrAbort(consumer);
    ASSERT_EQ((int)got.size(), count);
    for (int i = 0; i < count; i++)
        ASSERT_EQ(got[i], i);
    // The consumer has finished, so the list can be read without a lock. How far it lagged varies
    // from run to run, so only an upper bound of 40010 is checked.
    EXPECT_LE(queue.myList.myCapacity, 2 * count + 10);
}

TEST(QueueTest, BlockedConsumerWakesOnAppend)
{
    QUEUE<int> queue;
    std::promise<void> waiting;
    auto consumer = std::async(std::launch::async, [&] {
        // Signals just before the wait, so the appends come once the thread is running, whether or
        // not it is already blocked. The result 12 also proves the order, as 2 before 1 would give
        // 21.
        waiting.set_value();
        int first = queue.waitAndRemove();
        int second = queue.waitAndRemove();
        return first * 10 + second;
    });
    std::future<void> started = waiting.get_future();
    orb_awaitOrAbort(started);
    queue.append(1);
    queue.append(2);
    EXPECT_EQ(orb_awaitOrAbort(consumer), 12);
}
