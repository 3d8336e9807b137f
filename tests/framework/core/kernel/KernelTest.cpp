/*
 * Checks the Kernel's start-up and shut-down lists and its kept objects. The start-up list runs in
 * ascending order with ties in registration order, and the shut-down list runs in descending order
 * with later registrations first. Kept objects are released after the terminators, in the order
 * they were handed over. It also checks that Singleton makes a single instance under a race. The
 * ProcessKernel tests use the process-wide kernel and run each case in a child process: the static
 * KernelInitializer and KernelTerminator tables register at load time, and terminate ends that
 * kernel and releases its singletons. The global calls and staticCalls vectors record what ran, in
 * order.
 */
#include "core/kernel/Kernel.h"
#include "core/kernel/Singleton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace Tyx {
namespace {

// Shared by every function below. The KernelOrder fixture clears it before each test, so earlier
// tests do not leak into the expected sequences.
std::vector<std::string> calls;     // what ran, in order

template <int N>
bool succeed ()
{
    calls.push_back ("init" + std::to_string (N));
    return true;
}

template <int N>
bool fail ()
{
    calls.push_back ("fail" + std::to_string (N));
    return false;
}

template <int N>
void finish ()
{
    calls.push_back ("term" + std::to_string (N));
}

// Records its release, so the order of releases can be checked.
class Kept : public Object
{
public:
    explicit Kept (int id) : id (id) {}
    ~Kept () override { calls.push_back ("release" + std::to_string (id)); }

private:
    int id;
};

class KernelOrder : public ::testing::Test
{
protected:
    void SetUp () override { calls.clear (); }
};

TEST_F (KernelOrder, InitializersRunInAscendingOrderEqualOrdersInRegistrationOrder)
{
    Kernel kernel;
    kernel.addInitializer (&succeed<1>, 900, "first");
    kernel.addInitializer (&succeed<2>, 1000, "second");
    kernel.addInitializer (&succeed<3>, 800, "third");
    kernel.addInitializer (&succeed<4>, 1000, "fourth");
    kernel.addInitializer (&succeed<5>, 100, "fifth");

    EXPECT_TRUE (kernel.initialize ());
    // The orders sort 100, 800, 900, 1000, 1000. The two entries at 1000 keep their registration
    // order, second before fourth, which gives 5, 3, 1, 2, 4.
    EXPECT_EQ (calls, (std::vector<std::string> {"init5", "init3", "init1", "init2", "init4"}));
    // Initializers that ran are taken off the list, so a second initialize has nothing to repeat.
    EXPECT_EQ (kernel.countInitializers (), 0);

    calls.clear ();
    EXPECT_TRUE (kernel.initialize ());     // a second call has nothing left to run
    EXPECT_TRUE (calls.empty ());
}

TEST_F (KernelOrder, FirstFailureStopsStartUpButNotShutDown)
{
    Kernel kernel;
    kernel.addInitializer (&succeed<1>, 100, "a");
    kernel.addInitializer (&fail<2>, 200, "b");
    kernel.addInitializer (&succeed<3>, 300, "c");
    kernel.addTerminator (&finish<1>, 100);
    kernel.addTerminator (&finish<2>, 300);
    kernel.keepAlive (new Kept (1));

    EXPECT_FALSE (kernel.initialize ());
    // The failure at order 200 stops the run, so the initializer at 300 never starts.
    EXPECT_EQ (calls, (std::vector<std::string> {"init1", "fail2"}));
    EXPECT_EQ (kernel.countInitializers (), 3);     // the list is kept

    calls.clear ();
    kernel.terminate ();
    // Shut-down ignores the failed start-up. Terminators run 300 then 100, then the kept object is
    // released. All the lists end up empty, including the initializers that never ran.
    EXPECT_EQ (calls, (std::vector<std::string> {"term2", "term1", "release1"}));
    EXPECT_EQ (kernel.countInitializers (), 0);
    EXPECT_EQ (kernel.countTerminators (), 0);
    EXPECT_EQ (kernel.countKeptObjects (), 0);
}

TEST_F (KernelOrder, TerminatorsRunInDescendingOrderLaterRegistrationFirst)
{
    Kernel kernel;
    kernel.addTerminator (&finish<1>, 900);
    kernel.addTerminator (&finish<2>, 1000);
    kernel.addTerminator (&finish<3>, 900);
    kernel.addTerminator (&finish<4>, 50);
    kernel.terminate ();
    // The entries at 900 run later registration first, so 3 comes before 1.
    EXPECT_EQ (calls, (std::vector<std::string> {"term2", "term3", "term1", "term4"}));
}

Kernel* registering = nullptr;     // the kernel that the registering functions below add to

bool registerAround ()
{
    calls.push_back ("around");
    // At order 50 this entry sorts before the running one, yet it still runs, once, after it.
    registering->addInitializer (&succeed<1>, 50, "before");     // ahead of the one running
    registering->addInitializer (&succeed<2>, 500, "after");
    return true;
}

void registerOnShutDown ()
{
    calls.push_back ("around");
    registering->addTerminator (&finish<1>, 50);
    registering->addTerminator (&finish<2>, 500);
}

TEST_F (KernelOrder, FunctionsRegisteredWhileTheListsRunRunOnceAndNothingRunsTwice)
{
    Kernel kernel;
    registering = &kernel;
    kernel.addInitializer (&succeed<3>, 10, "first");
    kernel.addInitializer (&registerAround, 100, "registers");
    kernel.addInitializer (&succeed<4>, 200, "last");
    EXPECT_TRUE (kernel.initialize ());
    // New entries join the part of the list not yet run, in sorted order. After "around" at 100,
    // the rest is 50, 200 and 500, giving init1, init4, init2. None of them runs twice.
    EXPECT_EQ (calls, (std::vector<std::string> {"init3", "around", "init1", "init4", "init2"}));

    calls.clear ();
    kernel.addTerminator (&finish<3>, 10);
    kernel.addTerminator (&registerOnShutDown, 100);
    kernel.addTerminator (&finish<4>, 200);
    kernel.terminate ();
    // Shut-down works the same way in descending order. After "around" at 100, the rest is 500, 50
    // and 10, giving term2, term1, term3.
    EXPECT_EQ (calls, (std::vector<std::string> {"term4", "around", "term2", "term1", "term3"}));
    registering = nullptr;
}

TEST_F (KernelOrder, KeptObjectsAreReleasedInTheOrderTheyWereHandedOver)
{
    Kernel kernel;
    for (int i = 1; i <= 4; i++)
        kernel.keepAlive (new Kept (i));
    // Null is ignored, so the count stays at the four real objects.
    kernel.keepAlive (nullptr);
    EXPECT_EQ (kernel.countKeptObjects (), 4);
    kernel.terminate ();    // no terminators: the objects go all the same
    EXPECT_EQ (calls, (std::vector<std::string> {"release1", "release2", "release3", "release4"}));
}

TEST_F (KernelOrder, NullFunctionsAreNotRegistered)
{
    Kernel kernel;
    kernel.addInitializer (nullptr, 1, "null");
    kernel.addTerminator (nullptr, 1);
    EXPECT_EQ (kernel.countInitializers (), 0);
    EXPECT_EQ (kernel.countTerminators (), 0);
    EXPECT_TRUE (kernel.initialize ());
}

TEST (Kernel, KeepAliveFromManyThreadsAtOnce)
{
    Kernel kernel;
    constexpr int threadCount = 8, perThread = 200;
    // The flag holds every thread back until all of them exist, so their calls overlap as much as
    // possible.
    std::atomic<bool> go {false};
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; t++)
        threads.emplace_back ([&] {
            while (!go.load ())
                std::this_thread::yield ();
            for (int i = 0; i < perThread; i++)
                kernel.keepAlive (new Object);
        });
    go = true;
    for (auto& thread : threads)
        thread.join ();
    // 8 threads × 200 objects = 1600; none may be lost to a race.
    EXPECT_EQ (kernel.countKeptObjects (), threadCount * perThread);
    kernel.terminate ();
    EXPECT_EQ (kernel.countKeptObjects (), 0);
}

//------------------------------------------------------------------------------------------------------------------
// Singletons

std::atomic<int> slowSingletonsMade {0};

class SlowSingleton : public Object, public Singleton<SlowSingleton>
{
public:
    // slow to make, so that both threads below are inside instance() before the first one is done
    SlowSingleton ()
    {
        // Counts constructor runs, because a second construction would show up here even if both
        // threads happened to get the same pointer.
        slowSingletonsMade++;
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
    }
};

TEST (Singleton, FirstUseFromTwoThreadsMakesOneInstance)
{
    SlowSingleton* seen[2] = {};
    std::atomic<int> ready {0};
    std::thread threads[2];
    for (int t = 0; t < 2; t++)
        threads[t] = std::thread ([&, t] {
            ready++;
            // Both threads wait until both are running, so they call instance() together while the
            // slow constructor is still at work.
            while (ready.load () < 2)
                std::this_thread::yield ();
            seen[t] = SlowSingleton::instance ();
        });
    for (auto& thread : threads)
        thread.join ();
    ASSERT_TRUE (seen[0]);
    EXPECT_EQ (seen[0], seen[1]);
    EXPECT_EQ (slowSingletonsMade.load (), 1);
    // peekInstance returns the existing instance; it does not create one.
    EXPECT_EQ (SlowSingleton::peekInstance (), seen[0]);
}

//------------------------------------------------------------------------------------------------------------------
// The process-wide kernel. These tests end it, so each runs in a child process of its own.

std::vector<std::string> staticCalls;

template <int N>
bool staticInit ()
{
    staticCalls.push_back ("static" + std::to_string (N));
    return true;
}

// Registered by this file's static initialiser, in this order: equal orders keep it.
const KernelInitializer staticInitializers[] = {
    {&staticInit<1>, 500, "KernelTest.A"},
    {&staticInit<2>, 400, "KernelTest.B"},
    {&staticInit<3>, 500, "KernelTest.C"},
    {&staticInit<4>, 400, "KernelTest.D"},
};

template <int N>
void staticTerm ()
{
    staticCalls.push_back ("staticTerm" + std::to_string (N));
}

// Equal orders, so the later registration runs first: staticTerm2 and then staticTerm1.
const KernelTerminator staticTerminators[] = {{&staticTerm<1>, 500}, {&staticTerm<2>, 500}};

template <int N>
class Numbered : public Object, public Singleton<Numbered<N>>
{
public:
    ~Numbered () override { staticCalls.push_back ("singleton" + std::to_string (N)); }
};

class ProcessKernel : public ::testing::Test
{
protected:
    // The threadsafe style runs each child as a fresh process, so terminating the process-wide
    // kernel there leaves the parent's kernel alone.
    void SetUp () override { GTEST_FLAG_SET (death_test_style, "threadsafe"); }
};

// A child process's checks: exits 0 when all held, else prints what failed and exits 1.
#define CHILD_CHECK(condition)                                                                                     \
    do                                                                                                             \
    {                                                                                                              \
        if (!(condition))                                                                                          \
        {                                                                                                          \
            fprintf (stderr, "failed: %s\n", #condition);                                                          \
            std::exit (1);                                                                                         \
        }                                                                                                          \
    } while (0)

TEST_F (ProcessKernel, StaticRegistrationsRunInOrderAndSingletonsGoInCreationOrder)
{
    EXPECT_EXIT (
        {
            // made in the order 2, 1, 3: released in that order after the terminators
            Numbered<2>* two = Numbered<2>::instance ();
            CHILD_CHECK (Numbered<1>::instance () != nullptr);
            CHILD_CHECK (Numbered<3>::instance () != nullptr);
            CHILD_CHECK (Numbered<2>::instance () == two);

            CHILD_CHECK (Kernel::instance ().initialize ());
            CHILD_CHECK ((staticCalls == std::vector<std::string> {"static2", "static4", "static1", "static3"}));
            staticCalls.clear ();

            Kernel::instance ().terminate ();
            CHILD_CHECK ((staticCalls == std::vector<std::string> {"staticTerm2", "staticTerm1", "singleton2",
                                                                   "singleton1", "singleton3"}));
            // each singleton cleared its own pointer as it went
            CHILD_CHECK (Numbered<1>::peekInstance () == nullptr);
            CHILD_CHECK (Numbered<2>::peekInstance () == nullptr);
            std::exit (0);
        },
        ::testing::ExitedWithCode (0), "");
}

TEST_F (ProcessKernel, TerminateEndsTheKernelAndItsRegistry)
{
    EXPECT_EXIT (
        {
            Kernel* before = &Kernel::instance ();
            CHILD_CHECK (before->getClassRegistry ().findType ("Object") == &Object::metaClass);
            CHILD_CHECK (before->countInitializers () > 0);
            before->terminate ();

            Kernel& after = Kernel::instance ();     // a new, empty kernel
            CHILD_CHECK (after.getClassRegistry ().countClasses () == 0);
            CHILD_CHECK (after.getClassRegistry ().findType ("Object") == nullptr);
            CHILD_CHECK (after.countInitializers () == 0);
            CHILD_CHECK (after.countTerminators () == 0);
            CHILD_CHECK (after.initialize ());
            after.terminate ();
            std::exit (0);
        },
        ::testing::ExitedWithCode (0), "");
}

TEST_F (ProcessKernel, FirstUseFromTwoThreadsMakesOneKernel)
{
    EXPECT_EXIT (
        {
            Kernel::instance ().terminate ();     // no kernel exists now
            Kernel* seen[2] = {};
            std::atomic<int> ready {0};
            std::thread threads[2];
            for (int t = 0; t < 2; t++)
                threads[t] = std::thread ([&, t] {
                    ready++;
                    while (ready.load () < 2)
                        std::this_thread::yield ();
                    seen[t] = &Kernel::instance ();
                    seen[t]->keepAlive (new Object);
                });
            for (auto& thread : threads)
                thread.join ();
            CHILD_CHECK (seen[0] == seen[1]);
            CHILD_CHECK (seen[0]->countKeptObjects () == 2);
            seen[0]->terminate ();
            std::exit (0);
        },
        ::testing::ExitedWithCode (0), "");
}

TEST_F (ProcessKernel, FailedStartUpStillReleasesEverything)
{
    EXPECT_EXIT (
        {
            static const KernelInitializer failing (&fail<9>, 450, "KernelTest.Failing");
            Numbered<7>::instance ();
            CHILD_CHECK (!Kernel::instance ().initialize ());
            CHILD_CHECK ((staticCalls == std::vector<std::string> {"static2", "static4"}));
            CHILD_CHECK ((calls == std::vector<std::string> {"fail9"}));
            staticCalls.clear ();
            Kernel::instance ().terminate ();
            CHILD_CHECK ((staticCalls == std::vector<std::string> {"staticTerm2", "staticTerm1", "singleton7"}));
            std::exit (0);
        },
        ::testing::ExitedWithCode (0), "");
}

} // namespace
} // namespace Tyx
