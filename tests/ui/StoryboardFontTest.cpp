/*
 * Checks how widgets of a storyboard scene get their fonts for the screen width, and that the
 * registered nibs load by name. The scene class and the nibs are registered once, before the first
 * test. Each width row then sets the screen profile, instantiates the scene and finds its widgets
 * by object name to compare their fonts.
 */
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/navigation/ViewController.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Nib.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "support/TestSupport.h"
#include "ui/LoadFailView.h"
#include "ui/UiNibs.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {
// A scene as a storyboard lays it out: a label and a button in 14-point bold, a label kept by
// tag 555.
class FontScene final : public ViewController {
protected:
    void loadView() override {
        auto* root = new QWidget;
        QFont font = Font::systemFontOfSize(14);
        font.setBold(true);
        auto* label = new QLabel(QStringLiteral("标签"), root);
        label->setObjectName(QStringLiteral("scaled"));
        label->setFont(font);
        auto* kept = new QLabel(QStringLiteral("保留"), root);
        kept->setObjectName(QStringLiteral("kept"));
        kept->setFont(font);
        // This label starts with the same font as the others, so the tag alone accounts for its
        // different result.
        Tag::set(kept, 555);
        auto* button = new QPushButton(QStringLiteral("按钮"), root);
        button->setObjectName(QStringLiteral("button"));
        button->setFont(font);
        setView(root);
    }
};
} // namespace

class StoryboardFontTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once, while init() runs before every row, so the registrations have to outlast
    // freshState().
    void initTestCase() {
        registerUiNibs();
        Storyboard::registerSceneClass<FontScene>(QStringLiteral("MainStoryboard"),
                                                  QStringLiteral("FontScene"));
    }
    void init() { TestSupport::freshState(); }

    void sceneWidgetsFollowTheScreenWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("size");
        QTest::newRow("320") << 320 << 14.0;
        QTest::newRow("375") << 375 << 14.0;
        // The size grows with the width relative to 375: 414 / 375 = 1.104, and 14 x 1.104 =
        // 15.456. At 320 the same ratio would give about 11.95, but the row above expects 14, so
        // narrow screens do not shrink the text.
        QTest::newRow("414") << 414 << 15.456;
    }
    void sceneWidgetsFollowTheScreenWidth() {
        QFETCH(int, width);
        QFETCH(double, size);
        // The profile has to be in place before the scene is instantiated, because the fonts are
        // expected to match this width.
        Screen::setProfile(QSize(width, 736));
        std::unique_ptr<ViewController> page(
            Storyboard::instantiate(QStringLiteral("MainStoryboard"), QStringLiteral("FontScene")));
        QVERIFY(page);
        QWidget* root = page->view();
        auto* scaled = root->findChild<QLabel*>(QStringLiteral("scaled"));
        auto* kept = root->findChild<QLabel*>(QStringLiteral("kept"));
        auto* button = root->findChild<QPushButton*>(QStringLiteral("button"));
        QVERIFY(qAbs(Font::pointSize(scaled->font()) - size) < 0.01);
        // Bold is dropped at every width, even where the size stays 14; only the tagged label
        // keeps it.
        QVERIFY(!scaled->font().bold());
        QVERIFY(qAbs(Font::pointSize(button->font()) - size) < 0.01);
        QVERIFY(qAbs(Font::pointSize(kept->font()) - 14.0) < 0.01);
        QVERIFY(kept->font().bold());
    }

    void nibsAreRegistered() {
        for (const char* name : {"LoadFailView", "LSSorryView", "LSNoNetWorkView"}) {
            std::unique_ptr<QWidget> view(Nib::load(QLatin1String(name)));
            QVERIFY2(view, name);
        }
        // The loop only proves that something was loaded; the cast proves that the nib yields the
        // right class.
        std::unique_ptr<QWidget> fail(Nib::load(QStringLiteral("LoadFailView")));
        QVERIFY(qobject_cast<LoadFailView*>(fail.get()));
    }
};

NW_TEST(StoryboardFontTest)
#include "StoryboardFontTest.moc"
