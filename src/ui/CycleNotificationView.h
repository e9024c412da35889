#pragma once

#include <QPointer>
#include <QVariantList>
#include <QWidget>
#include <functional>

class QLabel;
class QTimer;
class TapGestureRecognizer;

// One line of notice text beside a small horn, which, while it holds two texts or more, slides the
// next text up from below every few seconds. The home tab shows the message list this way (each
// entry a dictionary whose "msg" is the text), the life-service merchant page a list of texts.
//
// Nothing shows until setTimerWithTimeInterval() sets the banner up with a non-empty list. The
// caller's label shows the first text and is the model of every later label. Each change moves to
// the next text (back to the first after the last), slides it in over 1 s and schedules the next
// change one interval after its own start, as long as the list holds two texts or more; a change
// that finds fewer is the last, and only repeadFuntion() starts the cycle again. There is one
// pending change at most (a change made meanwhile takes its place): it belongs to the banner and
// is dropped with it.
//
// A text longer than its line ends in "…".
//
// Object names for tests: "cycleHorn"; the label shown has the tag index() among the children.
class CycleNotificationView final : public QWidget {
    Q_OBJECT
public:
    using ChickResult = std::function<void(qint64 position)>;

    static constexpr double kSlideDuration = 1.0;
    static constexpr int kTextX = 36;
    static constexpr int kTextRightSpace = 50; // left free to the right of the text

    explicit CycleNotificationView(QWidget* parent = nullptr);
    ~CycleNotificationView() override;

    // Sets the banner up and starts the cycle. An empty list does nothing at all. The label
    // (already styled: font, colour, lines) becomes firstLabel() and shows entry 0; with `click`
    // a tap on the text shown calls chickResult() with its position; with `isNotification` every
    // entry is a dictionary whose "msg" is its text, else every entry is the text.
    void setTimerWithTimeInterval(double interval, QLabel* demoLabel, const QVariantList& dataSource,
                                  bool click, bool isNotification);
    // Replaces the list; what is shown and its position stay until the next change reads it.
    void changeTextArrMsg(const QVariantList& textArr);
    // One change now, and the next one an interval later while the list holds two entries or more.
    void repeadFuntion();

    ChickResult chickResult() const { return m_chickResult; }
    void setChickResult(ChickResult result) { m_chickResult = std::move(result); }
    // The position in the list of the text shown.
    qint64 encollLocation() const { return m_encollLocation; }
    void setEncollLocation(qint64 location) { m_encollLocation = location; }
    // The caller's label; null before the set-up.
    QLabel* firstLabel() const { return m_firstLabel; }
    QVariantList textArry() const { return m_textArry; }
    void setTextArry(const QVariantList& textArry) { m_textArry = textArry; }
    // The tag (1 or 2) of the label shown.
    qint64 index() const { return m_index; }
    void setIndex(qint64 index) { m_index = index; }
    bool isNotification() const { return m_isNotification; }
    bool canClick() const { return m_canClick; }
    double myTimeInterval() const { return m_myTimeInterval; }

    // The text an entry shows: its "msg" in notification mode, else the entry itself; no text
    // when that is missing, null or not a text.
    static QString entryText(const QVariant& entry, bool isNotification);

private:
    QRect textFrame(int y) const;
    // The text of the entry at `position`; no text outside the list.
    QString textAt(qint64 position) const;
    // Puts the text into a label placed at the text frame: on one line, elided with "…".
    static void showText(QLabel* label, const QString& text);
    void scheduleChange();
    void removeOutgoing(QWidget* label);

    QVariantList m_textArry;
    bool m_isNotification = false;
    bool m_canClick = false;
    double m_myTimeInterval = 0;
    qint64 m_encollLocation = 0;
    qint64 m_index = 1;
    QPointer<QLabel> m_firstLabel;
    ChickResult m_chickResult;
    QPointer<TapGestureRecognizer> m_tap;
    QPointer<QTimer> m_nextChange;
};
