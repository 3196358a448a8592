/*
 * Exercises tool buttons that are bound to a command id, which decides their images, their action
 * and what a click triggers. The first tests look at binding: size, variant and command select
 * four image ids, and the command's action is attached without its text. The menu tests then drive
 * a button through mouse events and direct timer calls: holding or right-clicking opens a pop-up
 * of other tools, and choosing one triggers it and rebinds the owner. The last part paints real
 * pixels to check the expand arrow and the style's choice of image for each state.
 */
#include "QtKit/Controls/OVToolBtn.h"

#include "Mac/MacMFC/GDI/BitmapResources.h"
#include "Mac/MacMFC/Input/FakeCommandActions.h"
#include "QtKit/Controls/OVQtToolBtnMenu.h"
#include "QtKit/Themes/OVQtToolBtnStyle.h"
#include "WidgetImage.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLayout>

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace {

using TIds = std::array<int, 4>;

// Returns four zeros when the button has no style of its own, so a missing style and a style
// without images compare equal.
TIds StyleIds(const COVToolBtn& button)
{
    return button.GetToolBtnStyle() != nullptr ? button.GetToolBtnStyle()->GetImageIds() : TIds{};
}

TEST(OVToolBtn, PaletteSizeTakesTheLargeIcons)
{
    // Command and variant are the same for both buttons, so the size alone selects between the two
    // sets of images.
    const COVToolBtn palette(QSize(30, 30), 16473, nullptr, 1, false);
    EXPECT_EQ(StyleIds(palette), (TIds{64354, 64354, 64355, 64356}));
    const COVToolBtn tab(QSize(44, 44), 16473, nullptr, 1, false);
    EXPECT_EQ(StyleIds(tab), (TIds{41397, 41397, 41398, 41399}));
    EXPECT_EQ(tab.size(), QSize(44, 44));
    EXPECT_EQ(tab.GetCommandID(), 16473);
}

TEST(OVToolBtn, VariantPicksTheRowOfTheNextCommand)
{
    COVToolBtn button(QSize(44, 44), 57600, nullptr, 0, false);
    EXPECT_EQ(StyleIds(button)[0], 513);
    button.SetVariant(1);
    EXPECT_EQ(StyleIds(button)[0], 513) << "the variant waits for the next command";
    // The id is the one already bound. SetCommand must still choose the images again, or the
    // stored variant would never show.
    button.SetCommand(57600);
    EXPECT_EQ(StyleIds(button), (TIds{41709, 41709, 41710, 64242}));
}

TEST(OVToolBtn, SetIconsKeepsTheCommand)
{
    COVToolBtn button(QSize(44, 44), 57601, nullptr, 0, false);
    // The flag asks for the images that a 30-pixel button gets, although this button is 44 pixels
    // wide. Only the look changes; a click still belongs to 57601.
    button.SetIcons(16473, true);
    EXPECT_EQ(StyleIds(button), (TIds{64354, 64354, 64355, 64356}));
    EXPECT_EQ(button.GetCommandID(), 57601);
    button.SetIcons(1, false);
    EXPECT_EQ(StyleIds(button), (TIds{0, 0, 0, 0})) << "an id without icon";
}

TEST(OVToolBtn, ClickTriggersTheCommandsActionAndShowsNoText)
{
    FakeCommandActions actions;
    // The action has to be registered before the button is made, since the constructor already
    // binds it.
    QAction* action = actions.Add(906);
    action->setText(QStringLiteral("Add page"));
    action->setToolTip(QStringLiteral("Add a new page"));
    int triggered = 0;
    QObject::connect(action, &QAction::triggered, [&triggered] { ++triggered; });

    COVToolBtn button(QSize(30, 20), 906, nullptr, 0, true);
    EXPECT_EQ(button.defaultAction(), action);
    EXPECT_TRUE(button.text().isEmpty());
    EXPECT_EQ(button.toolTip(), QStringLiteral("Add a new page"));
    // QToolButton takes over the text of its default action each time that action changes, so
    // clearing it once at binding would not be enough.
    action->setText(QStringLiteral("Add another page"));
    EXPECT_TRUE(button.text().isEmpty()) << "a changed action does not bring its text back";
    button.click();
    EXPECT_EQ(triggered, 1);

    button.SetCommand(904);
    EXPECT_EQ(button.defaultAction(), nullptr) << "904 has no action";
    // An action left in the button's list would keep it tied to the old command after rebinding.
    EXPECT_FALSE(button.actions().contains(action));
    button.click();
    EXPECT_EQ(triggered, 1);
}

TEST(OVToolBtn, ToolTipClearedUnlessKept)
{
    FakeCommandActions actions;
    actions.Add(906)->setToolTip(QStringLiteral("Add a new page"));
    // The last argument decides whether the action's tool tip stays; here it is false.
    const COVToolBtn button(QSize(30, 20), 906, nullptr, 0, false);
    EXPECT_TRUE(button.toolTip().isEmpty());
}

TEST(OVToolBtn, IsAWindowObjectOfItsWidget)
{
    COVToolBtn button(QSize(30, 20), 906, nullptr, 0, true);
    // The button is both a QWidget and a CWnd, whose addresses may differ, so the expected pointer
    // is converted to the CWnd base first.
    EXPECT_EQ(CWnd::FromWidget(&button), static_cast<CWnd*>(&button));
    EXPECT_EQ(button.GetSafeHwnd(), &button);
    EXPECT_STREQ(button.GetRuntimeClass()->m_lpszClassName, "COVToolBtn");
    EXPECT_TRUE(button.IsKindOf(RUNTIME_CLASS(CWnd)));
}

TEST(OVToolBtn, ChildButtonOutlivesItsParentsWindowPart)
{
    auto* parent = new QWidget;
    auto* button = new COVToolBtn(QSize(30, 20), 906, parent, 0, true);
    EXPECT_EQ(button->parentWidget(), parent);
    // The Qt parent is a plain widget with no CWnd attached, so the window layer finds no parent
    // although Qt has one.
    EXPECT_EQ(button->GetParent(), nullptr);
    delete parent; // deletes the button as a Qt child
}

// A palette button with a pop-up menu of alternative tools, and the
// program's actions for the owner's and the entries' commands.
class OVToolBtnMenuTest : public testing::Test {
protected:
    // The actions come first because the owner looks up its own when it is constructed. The window
    // owns the button as a Qt child, and being declared after m_actions it is destroyed before
    // them.
    OVToolBtnMenuTest()
    {
        for (const int nID : {16403, 16404, 16405}) {
            QAction* action = m_actions.Add(static_cast<UINT>(nID));
            QObject::connect(action, &QAction::triggered, [this, nID] { m_triggered.push_back(nID); });
        }
        m_window.resize(200, 200);
        m_pOwner = new COVToolBtn(QSize(30, 30), 16403, &m_window, 1, true);
        m_pOwner->move(20, 20);
        m_window.show();
    }

    // Sends a mouse event to the widget's centre and handles it before returning. As in Qt's own
    // events, the state of the held buttons includes the button on a press and no longer includes
    // it on a release.
    void Send(QWidget* widget, QEvent::Type type, Qt::MouseButton button)
    {
        const QPoint center(widget->width() / 2, widget->height() / 2);
        QMouseEvent event(type, center, widget->mapToGlobal(center), button,
                          type == QEvent::MouseButtonPress ? button : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
    // No event loop runs between the two events, so the hold timer cannot fire and the pair counts
    // as a short click.
    void Click(QWidget* widget)
    {
        Send(widget, QEvent::MouseButtonPress, Qt::LeftButton);
        Send(widget, QEvent::MouseButtonRelease, Qt::LeftButton);
    }

    FakeCommandActions m_actions;
    std::vector<int> m_triggered;
    QWidget m_window;
    COVToolBtn* m_pOwner = nullptr;
};

TEST_F(OVToolBtnMenuTest, MenuHoldsEntriesOfTheOwnersSize)
{
    m_pOwner->CreateMenu({16404, 16405});
    OVQtToolBtnMenu* menu = m_pOwner->GetMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->parentWidget(), m_pOwner);
    EXPECT_TRUE(menu->windowFlags() & Qt::Popup);
    EXPECT_EQ(menu->layout()->contentsMargins(), QMargins(3, 3, 3, 3));
    EXPECT_EQ(menu->layout()->spacing(), 1);
    const auto entries = menu->findChildren<COVToolBtn*>();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0]->GetCommandID(), 16404);
    EXPECT_EQ(entries[1]->GetCommandID(), 16405);
    for (COVToolBtn* entry : entries) {
        EXPECT_EQ(entry->size(), QSize(30, 30));
        // The owner has variant 1, but its entries are made with variant 0 and do not inherit it.
        EXPECT_EQ(entry->GetVariant(), 0);
    }
    m_pOwner->setFixedSize(44, 44);
    EXPECT_EQ(entries[0]->size(), QSize(30, 30)) << "entries keep the size they were made with";
}

TEST_F(OVToolBtnMenuTest, HeldButtonOpensItsMenuAndIsNotClicked)
{
    m_pOwner->CreateMenu({16404, 16405});
    Send(m_pOwner, QEvent::MouseButtonPress, Qt::LeftButton);
    EXPECT_TRUE(m_pOwner->isDown());
    EXPECT_FALSE(m_pOwner->GetMenu()->isVisible());
    // Calling the handler directly stands for the hold time running out, so the test does not
    // wait.
    m_pOwner->OnTimer(COVToolBtn::kHoldTimerID);
    ASSERT_TRUE(m_pOwner->GetMenu()->isVisible());
    // KillTimer returns false when no such timer is running.
    EXPECT_FALSE(m_pOwner->KillTimer(COVToolBtn::kHoldTimerID)) << "the timer stops with the menu";
    // The owner's geometry is relative to the window, while a pop-up is placed in screen
    // coordinates, so it is moved by the window's origin.
    const QRect owner = m_pOwner->frameGeometry().translated(m_window.mapToGlobal(QPoint(0, 0)));
    // The menu starts just right of the owner and 3 pixels higher, which cancels its 3-pixel
    // margin and lines the first entry up with the owner. With the owner at (20, 20) and 30 pixels
    // wide, that is (50, 17) from the window's origin. QRect::right() would be one pixel short,
    // hence left plus width.
    EXPECT_EQ(m_pOwner->GetMenu()->pos(), QPoint(owner.left() + owner.width(), owner.top() - 3));
    Send(m_pOwner, QEvent::MouseButtonRelease, Qt::LeftButton);
    EXPECT_FALSE(m_pOwner->isDown());
    // The release that follows an opened menu must not count as a click, or holding the button
    // would also run its command.
    EXPECT_TRUE(m_triggered.empty());
}

TEST_F(OVToolBtnMenuTest, ShortPressIsAPlainClick)
{
    m_pOwner->CreateMenu({16404});
    Send(m_pOwner, QEvent::MouseButtonPress, Qt::LeftButton);
    Send(m_pOwner, QEvent::MouseButtonRelease, Qt::LeftButton);
    EXPECT_FALSE(m_pOwner->KillTimer(COVToolBtn::kHoldTimerID)) << "the release stopped the hold timer";
    EXPECT_FALSE(m_pOwner->GetMenu()->isVisible());
    EXPECT_EQ(m_triggered, std::vector<int>{16403});
}

TEST_F(OVToolBtnMenuTest, ChoosingAnEntryRebindsTheOwner)
{
    m_pOwner->CreateMenu({16404, 16405});
    // Releasing the right button opens the menu at once, without the hold timer.
    Send(m_pOwner, QEvent::MouseButtonRelease, Qt::RightButton);
    OVQtToolBtnMenu* menu = m_pOwner->GetMenu();
    ASSERT_TRUE(menu->isVisible());
    const auto entries = menu->findChildren<COVToolBtn*>();
    ASSERT_EQ(entries.size(), 2);
    // One click on an entry does three things: it triggers the entry's command, closes the menu
    // and binds the owner to that command.
    Click(entries[1]);
    EXPECT_EQ(m_triggered, std::vector<int>{16405});
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(m_pOwner->GetCommandID(), 16405);
    // Rebinding changes the command but keeps the owner's own variant, not the entry's 0.
    EXPECT_EQ(m_pOwner->GetVariant(), 1);
    // A button built directly for the new command shows which images the rebound owner has to
    // have.
    const COVToolBtn reference(QSize(30, 30), 16405, nullptr, 1, true);
    EXPECT_EQ(StyleIds(*m_pOwner), StyleIds(reference));
    Click(m_pOwner);
    EXPECT_EQ(m_triggered, (std::vector<int>{16405, 16405}));
}

TEST_F(OVToolBtnMenuTest, NoMenuWithoutOneOrWhenDisabled)
{
    // Without CreateMenu both ways of opening do nothing, and neither creates a menu on the way.
    Send(m_pOwner, QEvent::MouseButtonRelease, Qt::RightButton);
    m_pOwner->OnTimer(COVToolBtn::kHoldTimerID);
    EXPECT_EQ(m_pOwner->GetMenu(), nullptr);

    m_pOwner->CreateMenu({16404});
    m_pOwner->setEnabled(false);
    Send(m_pOwner, QEvent::MouseButtonRelease, Qt::RightButton);
    // Qt keeps mouse events from a disabled widget, but ShowMenu and OnTimer are called directly
    // here, so they have to check the state themselves.
    m_pOwner->ShowMenu();
    m_pOwner->OnTimer(COVToolBtn::kHoldTimerID);
    EXPECT_FALSE(m_pOwner->GetMenu()->isVisible());
}

TEST_F(OVToolBtnMenuTest, PlainButtonIsBoundBySetup)
{
    // Made with a parent only, the button has no command and no window part; Setup supplies both,
    // along with the size and the action.
    COVToolBtn button(&m_window);
    EXPECT_EQ(button.GetCommandID(), 0);
    EXPECT_EQ(button.GetSafeHwnd(), nullptr) << "no window part before Setup";
    EXPECT_TRUE(button.Setup(QSize(30, 30), 16404, false));
    EXPECT_EQ(button.size(), QSize(30, 30));
    EXPECT_EQ(button.GetCommandID(), 16404);
    EXPECT_EQ(button.GetSafeHwnd(), &button);
    EXPECT_EQ(button.defaultAction(), m_actions.FindAction(16404));
    EXPECT_TRUE(button.toolTip().isEmpty());
    button.CreateMenu({16405});
    Send(&button, QEvent::MouseButtonRelease, Qt::RightButton);
    EXPECT_TRUE(button.GetMenu()->isVisible()) << "Setup routes the mouse to the handlers";
    button.GetMenu()->close();
}

// The face of a button without menu with the expand arrow drawn over it,
// as a button with a menu must look.
QImage WithExpandArrow(QImage image, const char* path)
{
    // The image is passed by value, so the arrow is drawn on a copy. It sits 2 pixels from the
    // right and bottom edges: an arrow 10 pixels wide on a 30-pixel face would start at x = 18.
    const QPixmap arrow{QString::fromUtf8(path)};
    QPainter painter(&image);
    painter.drawPixmap(image.width() - arrow.width() - 2, image.height() - arrow.height() - 2, arrow);
    return image;
}

TEST_F(OVToolBtnMenuTest, ExpandArrowPointsDownWhilePressedCheckedOrDisabled)
{
    // The two buttons differ only in the menu, so any difference between their pictures must come
    // from the arrow.
    COVToolBtn plain(QSize(30, 30), 16403, nullptr, 1, true);
    COVToolBtn withMenu(QSize(30, 30), 16403, nullptr, 1, true);
    withMenu.CreateMenu({16404});
    // setChecked has no effect on a button that is not checkable, so both need this before the
    // states are applied.
    plain.setCheckable(true);
    withMenu.setCheckable(true);
    const char* kUp = ":/icons/palettes/expandArrow_up.svg";
    const char* kDown = ":/icons/palettes/expandArrow_down.svg";
    struct TState {
        bool bChecked;
        bool bEnabled;
        bool bDown;
        const char* arrow;
    };
    // The first state is the resting one and has the arrow pointing up. The other three each
    // change a single condition, which shows that each one is enough to turn it down.
    for (const TState& state : {TState{false, true, false, kUp}, TState{true, true, false, kDown},
                                TState{false, false, false, kDown}, TState{false, true, true, kDown}}) {
        for (COVToolBtn* button : {&plain, &withMenu}) {
            button->setChecked(state.bChecked);
            button->setEnabled(state.bEnabled);
            button->setDown(state.bDown);
        }
        EXPECT_EQ(RenderOverWhite(withMenu), WithExpandArrow(RenderOverWhite(plain), state.arrow)) << state.arrow;
    }
}

// Buttons painted by the style from pictures of the test's own bitmap ids.
class ToolBtnStyleTest : public testing::Test {
protected:
    // Ids no table of the program uses; each test paints them freshly since
    // the style keeps the icons it loaded.
    static constexpr int kRed = 990001;
    static constexpr int kBlue = 990002;
    // Registered with a path at which no file is written.
    static constexpr int kMissingFile = 990003;
    // Never entered in the bitmap table, so looking it up finds no path at all.
    static constexpr int kNoPath = 990004;

    static void SetUpTestSuite()
    {
        s_folder = new QTemporaryDir;
        s_red = WriteImage("red.png", Qt::red);
        s_blue = WriteImage("blue.png", Qt::blue);
        s_missing = (s_folder->path() + QStringLiteral("/none.png")).toStdString();
        std::map<UINT, const char*>& bitmaps = GetBitmapResourcePaths().bitmaps;
        // The table keeps bare pointers into these strings, so they must stay unchanged until
        // TearDownTestSuite takes the entries out again.
        bitmaps[kRed] = s_red.c_str();
        bitmaps[kBlue] = s_blue.c_str();
        bitmaps[kMissingFile] = s_missing.c_str();
    }

    static void TearDownTestSuite()
    {
        std::map<UINT, const char*>& bitmaps = GetBitmapResourcePaths().bitmaps;
        // The entries go before the folder, so the table does not keep paths to deleted files.
        // kNoPath was never added and needs no removal.
        for (const UINT id : {kRed, kBlue, kMissingFile})
            bitmaps.erase(id);
        // Destroying the QTemporaryDir also removes the folder and its pictures from disk.
        delete s_folder;
        s_folder = nullptr;
    }

    static std::string WriteImage(const char* name, Qt::GlobalColor color)
    {
        // The picture has the same size as the test button, so it covers the whole face and the
        // centre pixel shows its colour.
        QImage image(30, 20, QImage::Format_ARGB32);
        image.fill(color);
        const QString path = s_folder->path() + QLatin1Char('/') + QLatin1String(name);
        image.save(path);
        return path.toStdString();
    }

    ToolBtnStyleTest() { m_button.resize(30, 20); }
    // QWidget::setStyle does not take ownership, so the button lets go of the style before the
    // fixture's members are destroyed.
    ~ToolBtnStyleTest() override { m_button.setStyle(nullptr); }

    // Gives the button a new style and returns its picture on a white ground. The normal id fills
    // the first two image slots. States such as checked or disabled have to be set on the button
    // before the call. The style stays in m_style because the button only borrows it.
    QImage Paint(int normal, int pressed, int disabled)
    {
        m_style = std::make_unique<OVQtToolBtnStyle>(normal, normal, pressed, disabled);
        m_button.setStyle(m_style.get());
        return RenderOverWhite(m_button);
    }

    static inline QTemporaryDir* s_folder = nullptr;
    static inline std::string s_red;
    static inline std::string s_blue;
    static inline std::string s_missing;

    std::unique_ptr<OVQtToolBtnStyle> m_style;
    QToolButton m_button;
};

TEST_F(ToolBtnStyleTest, NormalButtonShowsItsImageInsideTheOutline)
{
    const QImage image = Paint(kRed, kBlue, kBlue);
    // Red stands only in the normal slots, so this pixel tells which slot was used. The corners
    // (0, 0) and (29, 19) are the opposite ends of the 30 by 20 face, where the outline covers the
    // picture.
    EXPECT_EQ(image.pixel(15, 10), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(0, 0), QColor(QStringLiteral("#d3d3d3")).rgb()) << "the outline";
    EXPECT_EQ(image.pixel(29, 19), QColor(QStringLiteral("#d3d3d3")).rgb());
}

TEST_F(ToolBtnStyleTest, CheckedButtonPaintsAsPressed)
{
    m_button.setCheckable(true);
    m_button.setChecked(true);
    // Only the pressed slot is blue, so a blue centre proves that checked is painted like pressed.
    EXPECT_EQ(Paint(kRed, kBlue, kRed).pixel(15, 10), qRgb(0, 0, 255));
    // Without a pressed picture only the checked background shows.
    EXPECT_EQ(Paint(kRed, kNoPath, kRed).pixel(15, 10), QColor(QStringLiteral("#0b74c3")).rgb());
}

TEST_F(ToolBtnStyleTest, DisabledButtonShowsTheDisabledImage)
{
    // The button is checked as well, so the disabled image has to win over the pressed one, which
    // would show red.
    m_button.setCheckable(true);
    m_button.setChecked(true);
    m_button.setEnabled(false);
    EXPECT_EQ(Paint(kRed, kRed, kBlue).pixel(15, 10), qRgb(0, 0, 255));
}

TEST_F(ToolBtnStyleTest, BitmapWithoutPictureShowsNothing)
{
    // Three ways to have no picture: a path without a file, an id without a path, and id 0. Each
    // must leave the white ground visible in the middle while the outline is still drawn.
    for (const int id : {kMissingFile, kNoPath, 0}) {
        const QImage image = Paint(id, id, id);
        EXPECT_EQ(image.pixel(15, 10), qRgb(255, 255, 255)) << id;
        EXPECT_EQ(image.pixel(0, 0), QColor(QStringLiteral("#d3d3d3")).rgb()) << id;
    }
}

} // namespace
} // namespace ov
