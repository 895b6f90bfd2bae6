/*
 * Exercises timers that fire once, the single-task flag and the stored error record through their
 * public calls. The timer cases arm a trigger with Start and then let Pump run the thread's event
 * loop for some milliseconds, since ticks arrive from that loop. Handlers count into locals
 * captured by reference, and the counts are compared between pumps. Some cases go below the
 * trigger to modTimer, for its timer ids and its per-thread receiver. The busy and error cases
 * need no event loop.
 */
#include "TestSupport.h"
#include "clsBusy.h"
#include "clsErrorCache.h"
#include "clsTrigger.h"
#include "clsTriggerSync.h"
#include "modTimer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using testing_support::Pump;

TEST(Trigger, FiresOnceFromTheEventLoopAtLeastItsIntervalLater)
{
    clsTrigger trigger;
    int fired = 0;
    // Starts below zero, so the later check against 10 also fails when the handler did not run.
    qint64 after = -1;
    QElapsedTimer clock;
    trigger.Trigger = [&] {
        ++fired;
        after = clock.elapsed();
    };
    clock.start();
    ASSERT_TRUE(trigger.Start(10));
    // Busy, not waiting for events: nothing may arrive.
    QThread::msleep(30);
    EXPECT_EQ(fired, 0) << "only from the event loop";
    Pump(100);
    EXPECT_EQ(fired, 1);
    EXPECT_GE(after, 10);
    // Six more intervals, time enough for a repeating 10 ms timer to raise the count.
    Pump(60);
    EXPECT_EQ(fired, 1) << "one-shot";

    ASSERT_TRUE(trigger.Start(10)) << "a trigger that has fired can be started again";
    Pump(100);
    EXPECT_EQ(fired, 2);
}

TEST(Trigger, StartedTwiceFiresOnceTimedFromTheSecondStart)
{
    clsTrigger trigger;
    int fired = 0;
    trigger.Trigger = [&] { ++fired; };
    ASSERT_TRUE(trigger.Start(40));
    Pump(25);
    // Restarting replaces the pending tick. The first was due at 40 ms and the new one at about
    // 65, so a count of 0 at 50 ms shows that the old one is gone.
    ASSERT_TRUE(trigger.Start(40));
    Pump(25);
    EXPECT_EQ(fired, 0) << "50 ms after the first start, 25 after the second";
    Pump(150);
    EXPECT_EQ(fired, 1);
}

TEST(Trigger, DestroyedWhileArmedNeverFires)
{
    int fired = 0;
    {
        clsTrigger trigger;
        trigger.Trigger = [&] { ++fired; };
        ASSERT_TRUE(trigger.Start(10));
    }
    clsTrigger other; // a later trigger of the thread must not get the old tick either
    // Adds 100 instead of 1, so that a failure tells which handler ran.
    other.Trigger = [&] { fired += 100; };
    Pump(80);
    EXPECT_EQ(fired, 0);
}

TEST(Trigger, TwoTriggersEachGetOnlyTheirOwnTick)
{
    clsTrigger a, b;
    int firedA = 0, firedB = 0;
    a.Trigger = [&] { ++firedA; };
    b.Trigger = [&] { ++firedB; };
    ASSERT_TRUE(a.Start(10));
    ASSERT_TRUE(b.Start(60));
    // 35 ms lies between the intervals of 10 and 60, so just one of the two is due.
    Pump(35);
    EXPECT_EQ(firedA, 1);
    EXPECT_EQ(firedB, 0);
    Pump(120);
    EXPECT_EQ(firedA, 1);
    EXPECT_EQ(firedB, 1);
}

TEST(Trigger, NoIntervalArmsNothing)
{
    for (std::int32_t interval : { 0, -1, -10000 }) {
        clsTrigger trigger;
        int fired = 0;
        trigger.Trigger = [&] { ++fired; };
        EXPECT_FALSE(trigger.Start(interval)) << interval;
        EXPECT_EQ(modTimer::StartTimer(interval), 0u) << interval;
        Pump(20);
        EXPECT_EQ(fired, 0) << interval;
    }
}

TEST(Trigger, AHandlerThatDestroysAnotherArmedTriggerStopsItsTick)
{
    auto victim = std::make_unique<clsTrigger>();
    clsTrigger killer;
    int victimFired = 0;
    victim->Trigger = [&] { ++victimFired; };
    killer.Trigger = [&] { victim.reset(); };
    // The killer is due at 10 ms and the victim at 30, so the victim is destroyed while still
    // armed, and the pump runs past its due time.
    ASSERT_TRUE(killer.Start(10));
    ASSERT_TRUE(victim->Start(30));
    Pump(100);
    EXPECT_EQ(victim, nullptr);
    EXPECT_EQ(victimFired, 0);
}

TEST(Trigger, EachThreadHasItsOwnReceiverAndItsTicksStayOnIt)
{
    clsTriggerSync* mainSync = &modTimer::GetTriggerSync();
    EXPECT_EQ(&modTimer::GetTriggerSync(), mainSync) << "one per thread, kept";
    std::atomic<clsTriggerSync*> otherSync { nullptr };
    std::atomic<bool> firedOnOther { false };
    std::atomic<int> mainFired { 0 };
    clsTrigger onMain;
    onMain.Trigger = [&] { ++mainFired; };
    QThread* worker = QThread::create([&] {
        otherSync = &modTimer::GetTriggerSync();
        clsTrigger t;
        QEventLoop loop;
        const Qt::HANDLE me = QThread::currentThreadId();
        t.Trigger = [&] {
            firedOnOther = QThread::currentThreadId() == me;
            loop.quit();
        };
        // Without an armed timer nothing would quit the loop, so it is entered only when Start
        // succeeds.
        if (t.Start(10))
            loop.exec();
    });
    ASSERT_TRUE(onMain.Start(10));
    worker->start();
    // Waiting blocks this thread without running its event loop, so the tick of onMain stays
    // pending until the pump below.
    ASSERT_TRUE(worker->wait(5000));
    delete worker;
    Pump(50);
    EXPECT_NE(otherSync.load(), mainSync);
    EXPECT_TRUE(firedOnOther) << "delivered on the thread that armed it";
    EXPECT_EQ(mainFired, 1);
}

TEST(Timers, AThreadWithoutAnEventLoopGetsNoTimer)
{
    // Starts at 1, so the 0 expected below must have been written by the thread.
    std::atomic<user::UINT_PTR> id { 1 };
    std::thread plain([&] { id = modTimer::StartTimer(10); });
    plain.join();
    EXPECT_EQ(id, 0u);
    EXPECT_FALSE(user::KillTimer(0, 12345)) << "an unknown timer is no error";
}

TEST(Busy, OneTaskAtATime)
{
    clsBusy busy;
    EXPECT_FALSE(busy.Busy());
    // The name is empty before the first task but is the idle message after EndTask, so ask Busy,
    // not the name, whether a task runs.
    EXPECT_EQ(busy.TaskName(), QString());
    EXPECT_EQ(busy.IdleMessage(), QStringLiteral("Idle"));
    EXPECT_TRUE(busy.StartTask(QStringLiteral("Collecting http://a/")));
    EXPECT_TRUE(busy.Busy());
    EXPECT_EQ(busy.TaskName(), QStringLiteral("Collecting http://a/"));
    EXPECT_FALSE(busy.StartTask(QStringLiteral("Collecting http://b/")));
    EXPECT_EQ(busy.TaskName(), QStringLiteral("Collecting http://a/")) << "the running task keeps its name";
    busy.EndTask();
    EXPECT_FALSE(busy.Busy());
    EXPECT_EQ(busy.TaskName(), QStringLiteral("Idle"));
    busy.EndTask();
    EXPECT_FALSE(busy.Busy()) << "ending when idle changes nothing";
    EXPECT_TRUE(busy.StartTask(QStringLiteral("again")));
}

TEST(ErrorCache, RaisesTheCapturedErrorUnchanged)
{
    const rt::ErrRecord records[] = {
        { 12002, QStringLiteral("Time-out"), QStringLiteral("Varelon:Download"), QString(), 0 },
        { -2147219003, QStringLiteral("Busy"), QStringLiteral("Varelon:UpdateCheck:"), QStringLiteral("help.chm"), 42 },
        { 6, QString(), QString(), QString(), -7 },
    };
    for (const rt::ErrRecord& in : records) {
        clsErrorCache cache;
        cache.Cache(in);
        // The cache gives the help context as text, so 42 is compared as "42".
        EXPECT_EQ(cache.HelpContext(), QString::number(in.HelpContext));
        try {
            cache.Raise();
            // The checks sit in the handler, so a Raise that simply returned would otherwise pass.
            ADD_FAILURE() << "Raise raised nothing";
        } catch (const rt::RuntimeError& e) {
            EXPECT_EQ(e.Number(), in.Number);
            EXPECT_EQ(e.Description(), in.Description);
            EXPECT_EQ(e.Source(), in.Source);
            EXPECT_EQ(e.Record().HelpFile, in.HelpFile);
            EXPECT_EQ(e.Record().HelpContext, in.HelpContext);
        }
    }
}

} // namespace
