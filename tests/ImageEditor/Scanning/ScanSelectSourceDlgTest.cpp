/*
 * Tests the dialog that lists scanners and stores the chosen one, together with the helper that
 * animates the dots of its status text. The fixture gives it empty stored values and a fake back
 * end whose devices a test may change. A ModalDriver step runs inside DoModal and, as the list
 * arrives later through the event loop, waits there with a nested loop before checking and
 * clicking. The stored strings are then compared once the dialog has closed.
 */
#include "ImageEditor/Scanning/ScanSelectSourceDlg.h"

#include "ImageEditor/Scanning/CycleEllipsis.h"
#include "ImageEditor/Scanning/FakeScannerBackEnd.h"
#include "ImageEditor/Scanning/SaneTestConfig.h"
#include "ImageEditor/Scanning/ScannerDeviceManager.h"
#include "ImageEditor/Scanning/ScannerSignals.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "TaskEventScope.h"

#include <QtCore/QAbstractItemModel>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

namespace ov {
namespace {

using test::FakeScannerBackEnd;

QString Status(QWidget* modal)
{
    return modal->findChild<QLabel*>(QStringLiteral("status"))->text();
}

QListWidget* List(QWidget* modal)
{
    return modal->findChild<QListWidget*>(QStringLiteral("listWidget"));
}

bool RefreshEnabled(QWidget* modal)
{
    return modal->findChild<QPushButton*>(QStringLiteral("btnRefresh"))->isEnabled();
}

void ClickOk(QWidget* modal)
{
    modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}

// A bound on waiting for the scanning worker's list, which it hands over
// at once.
constexpr int kListBoundMilliseconds = 30000;

// Runs the event loop until the list holds `count` items, waking at each
// change of its rows (bounded, so a fault fails the case instead of
// hanging it).
bool WaitForItems(QWidget* modal, int count)
{
    QListWidget* list = List(modal);
    // Checked first because a list that is already full would send no further change, and the wait
    // would run to its bound.
    if (list->count() == count)
        return true;
    QEventLoop filled;
    // Compares the count at every change, so with two devices expected the first row to arrive
    // does not end the wait.
    const auto check = [&] {
        if (list->count() == count)
            filled.quit();
    };
    QAbstractItemModel* model = list->model();
    const QMetaObject::Connection inserted = QObject::connect(model, &QAbstractItemModel::rowsInserted, check);
    const QMetaObject::Connection removed = QObject::connect(model, &QAbstractItemModel::rowsRemoved, check);
    const QMetaObject::Connection reset = QObject::connect(model, &QAbstractItemModel::modelReset, check);
    // The loop is the timer's context, so a timer still pending when this function returns is
    // dropped with it.
    QTimer::singleShot(kListBoundMilliseconds, &filled, &QEventLoop::quit);
    filled.exec();
    // The lambda refers to local variables while the model lives on with the dialog, so the
    // connections must not survive this call.
    for (const QMetaObject::Connection& connection : { inserted, removed, reset })
        QObject::disconnect(connection);
    // Counted again, so that a wait ended by the timer returns false.
    return list->count() == count;
}

// Runs the event loop until the dialog has shown the refreshed list, woken
// by the service's announcement, which the dialog hears first (bounded).
bool WaitForRefresh(QWidget* modal)
{
    // Judged by the shown status text, which makes this usable when the refreshed list is empty
    // and no row is ever inserted.
    const auto refreshed = [modal] { return Status(modal) == QStringLiteral("Device list refreshed"); };
    if (refreshed())
        return true;
    QEventLoop shown;
    // Qt calls directly connected slots in the order they were connected, so by the time this
    // lambda looks, the dialog has already changed its status.
    const QMetaObject::Connection connection = QObject::connect(
        CScannerDeviceManager::Instance().GetSignals(), &CScannerSignals::deviceListRefreshed, &shown, [&] {
            if (refreshed())
                shown.quit();
        });
    QTimer::singleShot(kListBoundMilliseconds, &shown, &QEventLoop::quit);
    shown.exec();
    QObject::disconnect(connection);
    return refreshed();
}

// Like a first start: the three scanner strings exist but are empty, and the fake is a new back
// end with no device selected by the fixture.
class ScanSelectSourceDlgTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_previous = GetAppPropertiesOwner();
        m_settings.BeginValueDefinitions(false);
        for (UINT id : {8344u, 8389u, 8390u})
            m_settings.DefineString(id, false, CString(), false);
        GetAppPropertiesOwner() = &m_settings;
        m_fake = new FakeScannerBackEnd;
        CScannerDeviceManager::Instance().SetBackEnd(std::unique_ptr<CScannerDeviceManagerPimpl>(m_fake));
    }
    // Must run before m_settings is destroyed, or the application would be left with a dangling
    // owner.
    void TearDown() override { GetAppPropertiesOwner() = m_previous; }

    test::SaneTestConfig m_sane;
    test::TaskEventScope m_tasks;
    IPropertiesOwner m_settings;
    IPropertiesOwner* m_previous = nullptr;
    FakeScannerBackEnd* m_fake = nullptr;
};

TEST_F(ScanSelectSourceDlgTest, AFreshStartRefreshesAndOkStoresTheFirstDevice)
{
    CScanSelectSourceDlg dialog;
    bool filled = false;
    test::ModalDriver driver({[&filled](QWidget* modal) {
        EXPECT_EQ(modal->windowTitle(), QStringLiteral("Select Source"));
        EXPECT_EQ(List(modal)->count(), 0);
        // Just the beginning is compared, because the number of dots changes while the refresh
        // runs.
        EXPECT_TRUE(Status(modal).startsWith(QStringLiteral("Refreshing device list.")));
        EXPECT_FALSE(RefreshEnabled(modal));
        // The outcome is kept outside the step and checked after DoModal, which also shows that
        // the step ran at all.
        filled = WaitForItems(modal, 2);
        EXPECT_EQ(Status(modal), QStringLiteral("Device list refreshed"));
        EXPECT_TRUE(RefreshEnabled(modal));
        EXPECT_EQ(List(modal)->item(1)->text(), QStringLiteral("Second Scanner"));
        EXPECT_EQ(List(modal)->item(1)->data(Qt::UserRole).toString(), QStringLiteral("fake:1"));
        EXPECT_EQ(List(modal)->item(1)->toolTip(), QStringLiteral("sheetfed"));
        // Nothing is selected, yet OK below must store a scanner: the first in the list.
        EXPECT_TRUE(List(modal)->selectedItems().isEmpty());
        ClickOk(modal);
    }});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(filled);
    EXPECT_STREQ(m_settings.GetString(8344), "fake:0");
    EXPECT_STREQ(m_settings.GetString(8389), "First Scanner");
    EXPECT_STREQ(m_settings.GetString(8390), "flatbed");

    // Within two minutes the stored list shows at once, without a refresh.
    const int listed = m_fake->listCount;
    test::ModalDriver again({[](QWidget* modal) {
        EXPECT_EQ(List(modal)->count(), 2);
        EXPECT_EQ(Status(modal), QString());
        EXPECT_TRUE(RefreshEnabled(modal));
        modal->close();
    }});
    // The same dialog object is run a second time. Closing its window counts as Cancel, and the
    // unchanged count shows that the back end was not asked for its devices again.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(m_fake->listCount, listed);
}

TEST_F(ScanSelectSourceDlgTest, TheConnectedScannerIsSelectedAndStored)
{
    // Connected before the dialog opens, so that its device is the one selected once the list
    // fills.
    ASSERT_TRUE(CScannerDeviceManager::Instance().SelectDevice("fake:1"));
    CScanSelectSourceDlg dialog;
    test::ModalDriver driver({[](QWidget* modal) {
        ASSERT_TRUE(WaitForItems(modal, 2));
        ASSERT_EQ(List(modal)->selectedItems().size(), 1);
        EXPECT_EQ(List(modal)->selectedItems().first()->text(), QStringLiteral("Second Scanner"));
        ClickOk(modal);
    }});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_STREQ(m_settings.GetString(8344), "fake:1");
}

TEST_F(ScanSelectSourceDlgTest, OkWithNoScannersStoresNothing)
{
    m_fake->devices.clear();
    m_settings.SetString(8344, "kept:0");
    CScanSelectSourceDlg dialog;
    test::ModalDriver driver({[](QWidget* modal) {
        // Waiting for zero items would return at once, before the refresh had finished, so the
        // status text is awaited instead.
        EXPECT_TRUE(WaitForRefresh(modal));
        EXPECT_EQ(List(modal)->count(), 0);
        ClickOk(modal);
    }});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // OK still closes the dialog normally, but with nothing to choose the earlier scanner must not
    // be overwritten.
    EXPECT_STREQ(m_settings.GetString(8344), "kept:0");
}

TEST(CycleEllipsisTest, CyclesTheTrailingDots)
{
    // Dots anywhere are counted and removed, and one more is put at the end: "v1.2 scanning..."
    // has four, so five follow "v12 scanning". When the new count reaches the cycle it starts
    // again at one, as 5 + 1 does with 6. Text without dots, and a cycle of 0, come back
    // unchanged.
    const struct {
        const char* text;
        int cycle;
        const char* expected;
    } cases[] = {
        {"Refreshing device list.", 6, "Refreshing device list.."},
        {"Refreshing device list....", 6, "Refreshing device list....."},
        {"Refreshing device list.....", 6, "Refreshing device list."},
        {"Device list refreshed", 6, "Device list refreshed"},
        {"", 6, ""},
        {"v1.2 scanning...", 6, "v12 scanning....."},
        {".", 6, ".."},
        {"a..", 3, "a."},
        {"a.", 0, "a."},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(CycleEllipsis(CString(c.text), c.cycle), c.expected) << c.text;
}

} // namespace
} // namespace ov
