/*
 * Tests the progress helper in its three setups: with nothing behind it, over a running status,
 * and over another progress object. Without an inner progress it ignores reports and makes
 * children of its own, which keep asking the status they descend from. With one, calls are passed
 * on and the inner object's children are returned as they are. The fakes record their arguments
 * and let a test switch cancellation on midway.
 */
#include <gtest/gtest.h>

#include <array>

#include "Wordmill/frame/ProgressHelper.h"

namespace {

class CFakeStatus final : public INTERNAL_IFC::IRunningStatus {
public:
    bool IsCancelled() override { return cancelled; }
    bool cancelled = false;
};

class CFakeProgress final : public INTERNAL_IFC::IWorkProgress {
public:
    bool IsCancelled() override { return cancelled; }
    void SetProgress(int a, int b, int c, int d, int e) override { progress = {a, b, c, d, e}; }
    void SetStatus(int value) override { status = value; }
    std::shared_ptr<IWorkProgress> CreateChild(std::shared_ptr<void> a, std::shared_ptr<void>, int c) override
    {
        lastChildArgument = c;
        lastChildObject = a;
        return child;
    }
    // Stores its first argument in the same field as CreateChild does, so a test has to check the
    // field after each call, before making the next.
    std::shared_ptr<IWorkProgress> CreateChildRange(int first, int, std::shared_ptr<void>, std::shared_ptr<void>,
                                                    int) override
    {
        lastChildArgument = first;
        return child;
    }

    bool cancelled = false;
    std::array<int, 5> progress{};
    int status = 0;
    int lastChildArgument = 0;
    std::shared_ptr<void> lastChildObject;
    // Made once and returned by both create calls, so comparing pointers shows whether the helper
    // handed out this child or one of its own.
    std::shared_ptr<IWorkProgress> child = std::make_shared<CProgressHelper>();
};

TEST(ProgressHelper, BuiltOverNothingIsNeverCancelledAndMakesItsOwnChildren)
{
    CProgressHelper withNothing;
    // The casts choose the constructor; a bare nullptr would fit both pointer types. A null
    // pointer must behave like the default constructor.
    CProgressHelper overNullStatus(static_cast<INTERNAL_IFC::IRunningStatus*>(nullptr));
    CProgressHelper overNullProgress(static_cast<INTERNAL_IFC::IWorkProgress*>(nullptr));
    for (CProgressHelper* helper : {&withNothing, &overNullStatus, &overNullProgress}) {
        EXPECT_FALSE(helper->IsCancelled());
        // With no receiver these calls have no visible result; the test only needs them to return
        // normally.
        helper->SetProgress(1, 2, 3, 4, 5);
        helper->SetStatus(1);
        const auto child = helper->CreateChild(nullptr, nullptr, 0);
        ASSERT_TRUE(child);
        EXPECT_FALSE(child->IsCancelled());
        EXPECT_TRUE(helper->CreateChildRange(0, 10, nullptr, nullptr, 0));
    }
}

TEST(ProgressHelper, CancellationOfTheStatusReachesEveryGeneration)
{
    CFakeStatus status;
    CProgressHelper helper(&status);
    const auto child = helper.CreateChild(nullptr, nullptr, 0);
    const auto grandchild = child->CreateChildRange(0, 1, nullptr, nullptr, 0);
    // Asks through the status interface, the view that code knowing only IRunningStatus would have
    // of the helper.
    INTERNAL_IFC::IRunningStatus& asStatus = helper;
    EXPECT_FALSE(asStatus.IsCancelled());
    EXPECT_FALSE(grandchild->IsCancelled());
    // Set after both descendants exist, so they pass only if they query the status on each call; a
    // flag copied at creation would still be false.
    status.cancelled = true;
    EXPECT_TRUE(asStatus.IsCancelled());
    EXPECT_TRUE(child->IsCancelled());
    EXPECT_TRUE(grandchild->IsCancelled());
}

TEST(ProgressHelper, WithAnInnerProgressForwardsEverything)
{
    CFakeProgress inner;
    CProgressHelper helper(&inner);
    helper.SetProgress(1, 2, 3, 4, 5);
    EXPECT_EQ(inner.progress, (std::array<int, 5>{1, 2, 3, 4, 5}));
    helper.SetStatus(9);
    EXPECT_EQ(inner.status, 9);

    // A shared object instead of null shows that the first argument reaches the inner progress
    // unchanged.
    const auto token = std::make_shared<int>(3);
    EXPECT_EQ(helper.CreateChild(token, nullptr, 11), inner.child);
    EXPECT_EQ(inner.lastChildArgument, 11);
    EXPECT_EQ(inner.lastChildObject, token);
    EXPECT_EQ(helper.CreateChildRange(21, 30, nullptr, nullptr, 0), inner.child);
    EXPECT_EQ(inner.lastChildArgument, 21);

    EXPECT_FALSE(helper.IsCancelled());
    // Cancellation is asked of the inner progress each time too, so a change after construction is
    // seen.
    inner.cancelled = true;
    EXPECT_TRUE(helper.IsCancelled());
}

}  // namespace
