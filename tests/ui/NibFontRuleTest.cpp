/*
 * Tests the rule that replaces the fonts of decoded labels and buttons with the application's
 * regular font, at a size that depends on the screen's width. Widths of 320 and 375 keep the size,
 * while 414 multiplies it by 414 / 375 = 1.104. The tests set a screen profile first, build a
 * small widget tree with known fonts, run the rule on its root and read the fonts back. A tag of
 * 555 exempts a widget.
 */
#include "ui/NibFontRule.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class NibFontRuleTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Screen::reset();
    }
    // Runs after each test function and data row, even when a check has failed, so a profile set
    // by one does not reach the next.
    void cleanup() { Screen::reset(); }

    void decodedFonts_data() {
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<bool>("button");
        QTest::addColumn<int>("tag");    // the label's tag, or the button title's tag
        QTest::addColumn<int>("ownTag"); // the button's own tag
        QTest::addColumn<bool>("bold");
        QTest::addColumn<qreal>("expected"); // 0: the nib's font is kept
        QTest::newRow("label, 414 wide") << 414 << false << 0 << 0 << false << 15.456;
        QTest::newRow("label, 375 wide") << 375 << false << 0 << 0 << false << 14.0;
        QTest::newRow("label, 320 wide") << 320 << false << 0 << 0 << false << 14.0;
        QTest::newRow("label tagged 555 keeps its font") << 414 << false << 555 << 0 << true << 0.0;
        QTest::newRow("label of another tag") << 414 << false << 554 << 0 << false << 15.456;
        QTest::newRow("bold label becomes regular") << 375 << false << 0 << 0 << true << 14.0;
        QTest::newRow("button title, 414 wide") << 414 << true << 0 << 0 << true << 15.456;
        QTest::newRow("button title, 320 wide") << 320 << true << 0 << 0 << false << 14.0;
        QTest::newRow("button title tagged 555 keeps its font") << 414 << true << 555 << 0 << true << 0.0;
        // Only the title's tag counts for a button.
        QTest::newRow("button tagged 555, title untagged") << 414 << true << 0 << 555 << false << 15.456;
    }
    void decodedFonts() {
        QFETCH(int, screenWidth);
        QFETCH(bool, button);
        QFETCH(int, tag);
        QFETCH(int, ownTag);
        QFETCH(bool, bold);
        QFETCH(qreal, expected);
        // The height is the same for all rows, so a difference in the result can come only from
        // the width.
        Screen::setProfile(QSize(screenWidth, 736));

        QWidget nib;
        QWidget* decoded = button ? static_cast<QWidget*>(new QPushButton(QStringLiteral("登录"), &nib))
                                  : static_cast<QWidget*>(new QLabel(QStringLiteral("小区"), &nib));
        // Family and slant are chosen to differ from the expected result, so that a rule which
        // changed only the size would be noticed.
        QFont nibFont(QStringLiteral("DejaVu Serif"));
        nibFont.setBold(bold);
        nibFont.setItalic(true);
        Font::setPointSize(nibFont, 14);
        decoded->setFont(nibFont);
        if (button) {
            // The two tags are stored apart. For a button the row's tag goes to the title and
            // ownTag to the button itself, which lets a row give 555 to just one of them.
            Tag::setTitleTag(decoded, tag);
            Tag::set(decoded, ownTag);
        } else {
            Tag::set(decoded, tag);
        }

        NibFontRule::apply(&nib);

        const QFont font = decoded->font();
        // An exempt widget must keep the whole font, including family, weight and slant, so the
        // fonts are compared as a whole.
        if (expected == 0) {
            QCOMPARE(font, nibFont);
            return;
        }
        QCOMPARE(Font::pointSize(font), expected);
        QCOMPARE(font.family(), QApplication::font().family());
        QCOMPARE(font.weight(), QFont::Normal);
        QVERIFY(!font.italic());
    }

    void everyLabelAndButtonUnderTheRootOnce() {
        Screen::setProfile(Screen::kProfile414x736);
        QLabel root(QStringLiteral("根"));
        auto* container = new QWidget(&root);
        auto* label = new QLabel(container);
        auto* button = new QPushButton(container);
        auto* edit = new QLineEdit(container);
        QFont font;
        Font::setPointSize(font, 10);
        // Each widget gets the font explicitly, because Qt would otherwise let children inherit
        // the root's font, and a size passed down could be mistaken for the rule's work.
        for (QWidget* w : {static_cast<QWidget*>(&root), static_cast<QWidget*>(label),
                           static_cast<QWidget*>(button), static_cast<QWidget*>(edit)})
            w->setFont(font);
        // Read back from the widget, since Qt resolves a font that is set against the inherited
        // one.
        const QFont editFont = edit->font();

        NibFontRule::apply(&root);
        NibFontRule::apply(&root); // a widget goes through the rule once
        NibFontRule::apply(label);

        // One pass gives 10 × 1.104 = 11.04. A second pass would give about 12.19, so this also
        // shows that the repeated calls changed nothing. The root is checked too, as the rule
        // covers it and not just its descendants.
        for (QWidget* w :
             {static_cast<QWidget*>(&root), static_cast<QWidget*>(label), static_cast<QWidget*>(button)})
            QCOMPARE(Font::pointSize(w->font()), 10 * 414 / 375.0);
        QCOMPARE(edit->font(), editFont); // neither a label nor a button
    }

    void sizesInCodeScaleTheSameWay_data() {
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<qreal>("expected");
        QTest::newRow("320") << 320 << 40.0;
        QTest::newRow("375") << 375 << 40.0;
        QTest::newRow("414") << 414 << 44.16;
    }
    void sizesInCodeScaleTheSameWay() {
        QFETCH(int, screenWidth);
        QFETCH(qreal, expected);
        Screen::setProfile(QSize(screenWidth, 700));
        // The same factor applies to a bare number: 40 × 1.104 = 44.16 on the 414 screen, and 40
        // on the narrower ones.
        QCOMPARE(NibFontRule::scaled(40), expected);
    }
};

NW_TEST(NibFontRuleTest)

#include "NibFontRuleTest.moc"
