/*
 * Checks the integer tags that Tag keeps for widgets: reading and setting them, searching a widget
 * tree by tag, and the separate title tag of a button. The slots share no widgets, as each that
 * needs some builds its own on the stack.
 */
#include "platform/ui/views/Tag.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

class TagTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void untaggedWidgetsHaveZero() {
        QWidget widget;
        QCOMPARE(Tag::of(&widget), 0);
        QCOMPARE(Tag::of(nullptr), 0);
        Tag::set(&widget, 7);
        QCOMPARE(Tag::of(&widget), 7);
    }

    void findSearchesDepthFirstInChildOrder() {
        QWidget root;
        auto* first = new QWidget(&root);
        auto* nested = new QLabel(first);
        auto* second = new QPushButton(&root);
        // Both nested and second carry 3, so the match shows the order of the search: going level
        // by level would meet second before nested.
        Tag::set(nested, 3);
        Tag::set(second, 3);
        Tag::set(first, 9);
        QCOMPARE(Tag::find(&root, 3), nested); // the first child's subtree comes before the second child
        QCOMPARE(Tag::find(&root, 9), first);
        QCOMPARE(Tag::find(&root, 4), nullptr);
        QCOMPARE(Tag::find(&root, 0), &root); // untagged, as the phone's root view answers for tag 0
        Tag::set(&root, 3);
        QCOMPARE(Tag::find(&root, 3), &root);
        QCOMPARE(Tag::find(nullptr, 3), nullptr);
    }

    void titleTagIsApartFromTheButtonsTag() {
        QPushButton button;
        Tag::set(&button, 555);
        QCOMPARE(Tag::titleTagOf(&button), 0);
        Tag::setTitleTag(&button, 12);
        // Reading both back after both are set shows that neither setter overwrites the other's
        // value.
        QCOMPARE(Tag::titleTagOf(&button), 12);
        QCOMPARE(Tag::of(&button), 555);
    }
};

NW_TEST(TagTest)

#include "TagTest.moc"
