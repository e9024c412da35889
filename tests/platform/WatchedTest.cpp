#include "platform/foundation/Watched.h"
#include "support/TestSupport.h"

#include <QLineEdit>
#include <QTest>

namespace {
// Notes, for every event of the field, whether the field was whole and whether isWatched took it
// for the field.
class FieldWatcher : public QObject {
public:
    QPointer<QLineEdit> field;
    QList<std::pair<bool, bool>> seen; // (whole, watched)

    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool whole = watched->metaObject() == &QLineEdit::staticMetaObject;
        seen.append({whole, isWatched(watched, field)});
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

class WatchedTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    // A focused field gets its focus-out while it is being destroyed: that event is not the
    // field's, every event before is.
    void aFieldBeingDestroyedIsNotWatched() {
        QWidget window;
        auto* field = new QLineEdit(&window);
        FieldWatcher watcher;
        watcher.field = field;
        field->installEventFilter(&watcher);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());

        const qsizetype beforeDelete = watcher.seen.size();
        QVERIFY(beforeDelete > 0);
        for (const auto& [whole, watched] : watcher.seen)
            QVERIFY(whole && watched);
        delete field;
        QVERIFY2(watcher.seen.size() > beforeDelete, "no event came while the field was destroyed");
        for (qsizetype i = beforeDelete; i < watcher.seen.size(); ++i) {
            QVERIFY(!watcher.seen.at(i).first);
            QVERIFY(!watcher.seen.at(i).second);
        }
    }
};

NW_TEST(WatchedTest)
#include "WatchedTest.moc"
