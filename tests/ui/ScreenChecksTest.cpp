#include "support/ScreenChecks.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Layer.h"
#include "support/TestSupport.h"
#include "ui/Bootstrap.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

// The screen checks the scene sweep runs, on small windows whose faults are known: they find what
// a person cannot read or cannot tap, and leave alone what is fine or out of sight.
class ScreenChecksTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> m_window;

    QWidget* window() {
        m_window = std::make_unique<QWidget>();
        m_window->resize(200, 200);
        m_window->setAutoFillBackground(true);
        m_window->setPalette(QPalette(Qt::white));
        return m_window.get();
    }

    QStringList unreadable() {
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get())) return {QStringLiteral("window not shown")};
        QStringList texts;
        for (const ScreenChecks::Finding& finding : ScreenChecks::unreadableTexts(m_window.get()))
            texts.append(finding.text);
        return texts;
    }

private Q_SLOTS:
    void init() { TestSupport::freshState(); }
    void cleanup() { m_window.reset(); }

    void contrastRatio() {
        QCOMPARE(ScreenChecks::contrastRatio(Qt::black, Qt::white), 21.0);
        QCOMPARE(ScreenChecks::contrastRatio(Qt::white, Qt::white), 1.0);
        QVERIFY(qAbs(ScreenChecks::contrastRatio(QColor(119, 119, 119), Qt::white) - 4.48) < 0.01);
    }

    // A white title with nothing beneath it but the white page cannot be read; on a fill set on
    // the layer, or in the button's style sheet, it can.
    void whiteTitleWithoutAFillIsUnreadable() {
        QWidget* page = window();
        const auto whiteButton = [page](const QString& title, int y) {
            auto* made = new QPushButton(title, page);
            made->setGeometry(10, y, 180, 40);
            return made;
        };
        whiteButton(QStringLiteral("下一步"), 10)
            ->setStyleSheet(QStringLiteral("color: white; border: none;"));
        QPushButton* layered = whiteButton(QStringLiteral("确定"), 60);
        QPalette palette = layered->palette();
        palette.setColor(QPalette::ButtonText, Qt::white);
        layered->setPalette(palette);
        Layer::of(layered)->setBackgroundColor(QColor(240, 131, 51));
        QPushButton* sheet = whiteButton(QStringLiteral("解除绑定"), 110);
        sheet->setStyleSheet(
            QStringLiteral("color: white; background-color: rgb(240, 131, 51); border: none;"));
        for (QPushButton* button : page->findChildren<QPushButton*>())
            Bootstrap::addDefaultStyleWithHighlighted(button, true, 3);

        QCOMPARE(unreadable(), QStringList{QStringLiteral("下一步")});
    }

    void faintLabelsAreFoundAndHiddenOnesAreNot() {
        QWidget* page = window();
        const auto label = [page](const QString& text, const QString& style, int y) {
            auto* made = new QLabel(text, page);
            made->setStyleSheet(style);
            made->setGeometry(10, y, 180, 30);
            return made;
        };
        label(QStringLiteral("满50可用"), QStringLiteral("color: rgb(250, 250, 250);"), 10);
        label(QStringLiteral("灰字"), QStringLiteral("color: rgb(153, 153, 153);"), 50);
        label(QStringLiteral("紫底白字"), QStringLiteral("color: white; background: rgb(120, 60, 200);"), 90);
        // Out of sight: under an opaque panel, disabled, or without text.
        label(QStringLiteral("盖住"), QStringLiteral("color: white;"), 130);
        auto* panel = new QWidget(page);
        panel->setGeometry(0, 125, 200, 40);
        panel->setAutoFillBackground(true);
        panel->setPalette(QPalette(Qt::darkGray));
        label(QStringLiteral("停用"), QStringLiteral("color: white;"), 170)->setEnabled(false);
        label(QStringLiteral("   "), QStringLiteral("color: white;"), 170);

        QCOMPARE(unreadable(), QStringList{QStringLiteral("满50可用")});
    }

    // A text field is read too: its placeholder while it is empty (a colour in the field's style
    // sheet makes the placeholder's too, at half its opacity), else its text.
    void textFieldsAreRead_data() {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("unreadable");
        QTest::newRow("placeholder in white") << "color: white;"
                                              << "" << true;
        QTest::newRow("placeholder in grey") << "color: rgb(102, 102, 102);"
                                             << "" << false;
        QTest::newRow("text in near-white") << "color: rgb(250, 250, 250);"
                                            << "榴莲" << true;
        QTest::newRow("text in grey") << "color: rgb(102, 102, 102);"
                                      << "榴莲" << false;
    }
    void textFieldsAreRead() {
        QFETCH(QString, style);
        QFETCH(QString, text);
        QFETCH(bool, unreadable);
        QWidget* page = window();
        auto* field = new QLineEdit(text, page);
        field->setPlaceholderText(QStringLiteral("寻找你喜欢的商品"));
        field->setStyleSheet(
            QStringLiteral("QLineEdit { background: transparent; border: none; %1 }").arg(style));
        field->setGeometry(10, 10, 180, 30);
        const QString shown = text.isEmpty() ? field->placeholderText() : text;
        QCOMPARE(this->unreadable(), unreadable ? QStringList{shown} : QStringList());
        QCOMPARE(field->text(), text); // given back
        QCOMPARE(field->placeholderText(), QStringLiteral("寻找你喜欢的商品"));
    }

    // A text laid half on a dark ground and half on a light panel has pixels that can be read, so
    // the best-pixel check passes it; the check of every part finds it. On one even ground, or in a
    // colour that reads on both grounds, the two agree.
    void textAcrossTwoGrounds_data() {
        QTest::addColumn<QColor>("ink");
        QTest::addColumn<QColor>("lowerGround");
        QTest::addColumn<bool>("partsUnreadable");
        const QColor purple(148, 90, 160);
        const QColor strip(244, 233, 246);
        QTest::newRow("white across purple and a light strip") << QColor(Qt::white) << strip << true;
        QTest::newRow("white on purple alone") << QColor(Qt::white) << purple << false;
        QTest::newRow("dark across purple and a light strip") << QColor(64, 46, 68) << strip << false;
    }
    void textAcrossTwoGrounds() {
        QFETCH(QColor, ink);
        QFETCH(QColor, lowerGround);
        QFETCH(bool, partsUnreadable);
        QWidget* page = window();
        const auto ground = [page](const QColor& colour, int y) {
            auto* made = new QWidget(page);
            made->setGeometry(0, y, 200, 30);
            made->setAutoFillBackground(true);
            made->setPalette(QPalette(colour));
        };
        ground(QColor(148, 90, 160), 0);
        ground(lowerGround, 30);
        auto* value = new QLabel(QStringLiteral("￥10"), page);
        value->setStyleSheet(QStringLiteral("color: %1; font-size: 40px;").arg(ink.name()));
        value->setGeometry(10, 5, 180, 50);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

        QVERIFY(ScreenChecks::unreadableTexts(page).isEmpty());
        const QList<ScreenChecks::Finding> parts = ScreenChecks::textsWithUnreadableParts(page);
        QCOMPARE(parts.size(), partsUnreadable ? 1 : 0);
    }

    // A stamp over a product's picture carries its text inside its own picture: one drawn all in
    // one grey (a thin ring, grey text) cannot be read on the pink picture, nor on any other; white
    // on a dark disc can. A picture over no other picture is no stamp.
    void stampsOverPictures_data() {
        QTest::addColumn<QByteArray>("svg");
        QTest::addColumn<bool>("overPicture");
        QTest::addColumn<bool>("faint");
        const QByteArray greyRing =
            "<svg xmlns='http://www.w3.org/2000/svg' width='50' height='50'>"
            "<circle cx='25' cy='25' r='22' fill='none' stroke='#999999' stroke-width='3'/>"
            "<text x='25' y='30' font-size='12' font-weight='bold' fill='#999999' "
            "text-anchor='middle'>已抢光</text></svg>";
        const QByteArray darkDisc = "<svg xmlns='http://www.w3.org/2000/svg' width='50' height='50'>"
                                    "<circle cx='25' cy='25' r='24' fill='#000000' fill-opacity='0.55'/>"
                                    "<text x='25' y='30' font-size='12' font-weight='bold' fill='#ffffff' "
                                    "text-anchor='middle'>已抢光</text></svg>";
        QTest::newRow("grey ring on a picture") << greyRing << true << true;
        QTest::newRow("white on a dark disc on a picture") << darkDisc << true << false;
        QTest::newRow("grey ring on the page") << greyRing << false << false;
    }
    void stampsOverPictures() {
        QFETCH(QByteArray, svg);
        QFETCH(bool, overPicture);
        QFETCH(bool, faint);
        QWidget* page = window();
        if (overPicture) {
            QPixmap pink(150, 150);
            pink.fill(QColor(247, 186, 200));
            auto* picture = new QLabel(page);
            picture->setPixmap(pink);
            picture->setGeometry(10, 10, 150, 150);
        }
        QPixmap drawn;
        QVERIFY(drawn.loadFromData(svg, "SVG"));
        auto* stamp = new QLabel(page);
        stamp->setObjectName(QStringLiteral("saleOutImageView"));
        stamp->setScaledContents(true);
        stamp->setPixmap(drawn);
        stamp->setGeometry(60, 60, 50, 50);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

        const QList<ScreenChecks::Finding> findings = ScreenChecks::faintStamps(page);
        QCOMPARE(findings.size(), faint ? 1 : 0);
        if (faint) QVERIFY(findings.first().widget.endsWith(QStringLiteral("QLabel#saleOutImageView")));
        QVERIFY(!stamp->pixmap().isNull()); // given back
    }

    // The app's own stamps, each over a pink picture as a product's: the sold-out, group-buy and
    // life-service marks can be read.
    void theAppsStampsCanBeRead_data() {
        QTest::addColumn<QString>("image");
        for (const char* name : {"mall_sellOver", "haoTuan_saleOut", "haoTuan_salingNow", "haoTuan_Start",
                                 "haoTuan_saledEnd", "liveService_rest", "liveService_stop"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void theAppsStampsCanBeRead() {
        QFETCH(QString, image);
        QWidget* page = window();
        QPixmap pink(150, 150);
        pink.fill(QColor(247, 186, 200));
        auto* picture = new QLabel(page);
        picture->setPixmap(pink);
        picture->setGeometry(10, 10, 150, 150);
        auto* stamp = new QLabel(page);
        stamp->setScaledContents(true);
        stamp->setPixmap(Image::named(image));
        QVERIFY(!stamp->pixmap().isNull());
        stamp->setGeometry(60, 60, 50, 50);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

        QStringList faint;
        for (const ScreenChecks::Finding& finding : ScreenChecks::faintStamps(page))
            faint << ScreenChecks::describe(finding);
        QVERIFY2(faint.isEmpty(), qPrintable(faint.join(u'\n')));
    }

    void aPlaceholderMustLetTheTapThrough_data() {
        QTest::addColumn<bool>("transparent");
        QTest::addColumn<bool>("onACoveringPage"); // the label lies on a page over the input's
        QTest::addColumn<bool>("found");
        QTest::addColumn<bool>("edits"); // a tap on the label starts editing
        QTest::newRow("takes the tap") << false << false << true << false;
        QTest::newRow("lets it through") << true << false << false << true;
        QTest::newRow("on a page over it") << false << true << false << false;
    }
    void aPlaceholderMustLetTheTapThrough() {
        QFETCH(bool, transparent);
        QFETCH(bool, onACoveringPage);
        QFETCH(bool, found);
        QFETCH(bool, edits);
        QWidget* page = window();
        auto* text = new QPlainTextEdit(page);
        text->setGeometry(10, 10, 180, 100);
        QWidget* labelParent = page;
        if (onACoveringPage) {
            labelParent = new QWidget(page);
            labelParent->setGeometry(page->rect());
        }
        auto* placeholder = new QLabel(QStringLiteral("亲～，点击这里输入"), labelParent);
        placeholder->setObjectName(QStringLiteral("placeholder"));
        placeholder->setGeometry(16, 16, 170, 30);
        placeholder->setAttribute(Qt::WA_TransparentForMouseEvents, transparent);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

        const QStringList findings = ScreenChecks::labelsOverInputs(page);
        QCOMPARE(findings.size(), found ? 1 : 0);
        if (found)
            QVERIFY(findings.first().startsWith(QStringLiteral("QLabel#placeholder takes the taps of")));
        // What the finding means: a tap there starts editing, or does not (the shown window gave
        // the text view the focus at first); a page over the input rightly keeps it.
        text->clearFocus();
        QVERIFY(!text->hasFocus());
        QTest::mouseClick(page->childAt(placeholder->mapTo(page, placeholder->rect().center())),
                          Qt::LeftButton);
        QCOMPARE(text->hasFocus(), edits);
    }
};

NW_TEST(ScreenChecksTest)
#include "ScreenChecksTest.moc"
