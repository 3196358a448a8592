/*
 * Exercises the run-time class records behind CObject: what a record holds, how it creates an
 * object and how kinship is decided. Small classes declared with the DECLARE and IMPLEMENT macros
 * supply the records, each linked to its base's record, and the tests walk these links through
 * objects, records and the dynamic down-cast. Creation is also tried where there is no factory and
 * where the constructor throws.
 */
#include "Mac/MacMFC/Object.h"

#include "Mac/MacMFC/Document/View.h"
#include "Mac/MacMFC/FileException.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace ov {
namespace {

// A three-level hierarchy: CAnimal (dynamically creatable) <- CDog <- CPuppy,
// beside an unrelated CStone without creation function.
class CAnimal : public CObject {
    DECLARE_DYNCREATE(CAnimal)
public:
    int m_legs = 4;
};

class CDog : public CAnimal {
    DECLARE_DYNCREATE(CDog)
};

class CPuppy : public CDog {
    DECLARE_SERIAL(CPuppy)
public:
    // Makes CPuppy larger than its bases, so a record carrying a base's size would fail the size
    // check.
    char m_name[32] = {};
};

class CStone : public CObject {
    DECLARE_DYNAMIC(CStone)
};

// Its construction fails with a file exception; counts the exceptions alive.
class CFailing : public CObject {
    DECLARE_DYNCREATE(CFailing)
public:
    CFailing();
};

// The second argument links the record to its base and has to match the C++ base class, since
// IsKindOf goes by these links. The serial form also gives a schema number, here 0.
IMPLEMENT_DYNCREATE(CAnimal, CObject)
IMPLEMENT_DYNCREATE(CDog, CAnimal)
IMPLEMENT_SERIAL(CPuppy, CDog, 0)
IMPLEMENT_DYNAMIC(CStone, CObject)
IMPLEMENT_DYNCREATE(CFailing, CObject)

int g_failingExceptionsAlive = 0;

// Counts itself in and out, so an exception that is caught but not deleted leaves the counter
// above zero.
class CFailingFileException : public CFileException {
public:
    CFailingFileException()
        : CFileException(CFileException::fileNotFound)
    {
        ++g_failingExceptionsAlive;
    }
    ~CFailingFileException() override { --g_failingExceptionsAlive; }
};

// Throws a pointer, in the manner of MFC, so whoever catches it has to delete it.
CFailing::CFailing()
{
    throw new CFailingFileException;
}

TEST(RuntimeClassTest, RecordsCarryNameSizeSchemaFactoryAndBase)
{
    const CRuntimeClass* puppy = RUNTIME_CLASS(CPuppy);
    EXPECT_STREQ(puppy->m_lpszClassName, "CPuppy");
    EXPECT_EQ(puppy->m_nObjectSize, static_cast<int>(sizeof(CPuppy)));
    // 0 is a real schema from IMPLEMENT_SERIAL; classes without serialization carry kNoSchema, as
    // CDog does below.
    EXPECT_EQ(puppy->m_wSchema, 0u);
    EXPECT_NE(puppy->m_pfnCreateObject, nullptr);
    EXPECT_EQ(puppy->m_pBaseClass, RUNTIME_CLASS(CDog));

    EXPECT_EQ(RUNTIME_CLASS(CDog)->m_wSchema, kNoSchema);
    EXPECT_EQ(RUNTIME_CLASS(CStone)->m_pfnCreateObject, nullptr);
    EXPECT_STREQ(RUNTIME_CLASS(CObject)->m_lpszClassName, "CObject");
    // A null base ends the chain at CObject.
    EXPECT_EQ(RUNTIME_CLASS(CObject)->m_pBaseClass, nullptr);
}

TEST(RuntimeClassTest, CreatesTheMostDerivedClassOfTheRecord)
{
    struct Case {
        const CRuntimeClass* record;
        const char* name;
    };
    const Case cases[] = {
        {RUNTIME_CLASS(CAnimal), "CAnimal"},
        {RUNTIME_CLASS(CDog), "CDog"},
        {RUNTIME_CLASS(CPuppy), "CPuppy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CObject> object(c.record->CreateObject());
        ASSERT_NE(object, nullptr);
        // Compares the record's address, so an object of a base class, or a second record of the
        // same name, would not pass.
        EXPECT_EQ(object->GetRuntimeClass(), c.record);
        EXPECT_STREQ(object->GetRuntimeClass()->m_lpszClassName, c.name);
        EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CAnimal)));
    }
}

TEST(RuntimeClassTest, ClassWithoutFactoryCreatesNothing)
{
    CStone stone;
    // Through the base reference the virtual call must still reach CStone's own record.
    const CObject& object = stone;
    EXPECT_EQ(object.GetRuntimeClass(), RUNTIME_CLASS(CStone));
    EXPECT_EQ(RUNTIME_CLASS(CStone)->CreateObject(), nullptr);
    EXPECT_EQ(RUNTIME_CLASS(CObject)->CreateObject(), nullptr);
}

TEST(RuntimeClassTest, FactoryThatThrowsGivesNullAndTheExceptionIsDeleted)
{
    // The constructor raises the counter to 1 by throwing; CreateObject has to catch the
    // exception, delete it and return null, which brings the counter back to 0.
    g_failingExceptionsAlive = 0;
    EXPECT_EQ(RUNTIME_CLASS(CFailing)->CreateObject(), nullptr);
    EXPECT_EQ(g_failingExceptionsAlive, 0);
}

// Asks whether an object of the first class counts as one of the second. The first needs a
// factory, as the test creates the object from its record; CStone therefore appears only as the
// class asked for.
struct KindCase {
    const CRuntimeClass* objectClass;
    const CRuntimeClass* asked;
    BOOL expected;
};

class IsKindOfTest : public testing::TestWithParam<KindCase> {};

// The object, its record and the down-cast must all agree; the cast shows a "no" as a null
// pointer.
TEST_P(IsKindOfTest, WalksTheBaseChain)
{
    const KindCase& c = GetParam();
    std::unique_ptr<CObject> object(c.objectClass->CreateObject());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->IsKindOf(c.asked), c.expected)
        << object->GetRuntimeClass()->m_lpszClassName << " asked "
        << (c.asked != nullptr ? c.asked->m_lpszClassName : "null");
    EXPECT_EQ(c.objectClass->IsDerivedFrom(c.asked), c.expected);
    EXPECT_EQ(AfxDynamicDownCast(c.asked, object.get()) != nullptr, c.expected != FALSE);
}

// Kinship runs upwards only: a CPuppy is a CDog, but not the reverse. Asking for a null class
// gives FALSE.
INSTANTIATE_TEST_SUITE_P(
    ThreeLevels, IsKindOfTest,
    testing::Values(KindCase{RUNTIME_CLASS(CPuppy), RUNTIME_CLASS(CPuppy), TRUE},
                    KindCase{RUNTIME_CLASS(CPuppy), RUNTIME_CLASS(CDog), TRUE},
                    KindCase{RUNTIME_CLASS(CPuppy), RUNTIME_CLASS(CAnimal), TRUE},
                    KindCase{RUNTIME_CLASS(CPuppy), RUNTIME_CLASS(CObject), TRUE},
                    KindCase{RUNTIME_CLASS(CPuppy), RUNTIME_CLASS(CStone), FALSE},
                    KindCase{RUNTIME_CLASS(CPuppy), nullptr, FALSE},
                    KindCase{RUNTIME_CLASS(CDog), RUNTIME_CLASS(CPuppy), FALSE},
                    KindCase{RUNTIME_CLASS(CDog), RUNTIME_CLASS(CAnimal), TRUE},
                    KindCase{RUNTIME_CLASS(CAnimal), RUNTIME_CLASS(CDog), FALSE},
                    KindCase{RUNTIME_CLASS(CAnimal), RUNTIME_CLASS(CObject), TRUE}));

TEST(ObjectTest, DownCastOfNullIsNull)
{
    EXPECT_EQ(AfxDynamicDownCast(RUNTIME_CLASS(CObject), nullptr), nullptr);
}

// A view that draws nothing.
class CObjectTestView : public CView {
public:
    void OnDraw(CDC*) override {}
};

TEST(ObjectTest, IsViewIsTrueOnlyForViews)
{
    CDog dog;
    CStone stone;
    CWnd window;
    CObjectTestView view;
    // The objects are asked through CObject pointers, so the answer comes from the virtual call
    // and not from the static type. The window row shows that being a CWnd is not enough.
    const struct {
        const char* name;
        const CObject* object;
        BOOL isView;
    } cases[] = {
        {"plain object", &dog, FALSE},
        {"object without creation", &stone, FALSE},
        {"window", &window, FALSE},
        {"view", &view, TRUE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.object->IsView(), c.isView) << c.name;
}

} // namespace
} // namespace ov
