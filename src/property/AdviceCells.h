#pragma once

#include "platform/ui/lists/TableViewCell.h"

#include <QString>
#include <QVariantMap>
#include <QWidget>

class QAbstractButton;
class QLabel;
class QPushButton;

// The views of the poll page: the section header nib "opinionCollectionSectionHeader" and the
// three row prototypes, each with the tags the page fills.
namespace AdviceCells {

inline const QString kHeaderNib = QStringLiteral("opinionCollectionSectionHeader");
inline const QString kVoteCell = QStringLiteral("voteCell");
inline const QString kResultCell = QStringLiteral("resultCell");
inline const QString kSubmitCell = QStringLiteral("submitCell");
// Option text (both option rows), the vote button (the last row).
constexpr int kTextTag = 1001;
// The check button of a vote row; the bar's track of a result row.
constexpr int kCheckTag = 1002;
constexpr int kTrackTag = 1002;
constexpr int kBarTag = 1003;
constexpr int kCountTag = 1004;
constexpr int kPercentTag = 1005;
constexpr int kVoteButtonTag = 1001;
// The header's views: 1001 village, 1002 state, 1003 end, 1004 question, 1005 one or several
// answers, 1006 how many took part.
constexpr int kHeaderTitleTag = 1004;
// The question's font size and the header's height besides the question, on a 375-point screen.
constexpr qreal kTitleFontSize = 13;
constexpr qreal kHeaderExtra = 127;

void registerNibs();

// The section header: its views keep their places as its height changes with the question.
class SectionHeader final : public QWidget {
    Q_OBJECT
public:
    explicit SectionHeader(QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;
};

// An option row of a poll open for voting: a radio button or check box and the option's text.
class VoteCell final : public TableViewCell {
    Q_OBJECT
public:
    explicit VoteCell(QWidget* parent = nullptr);
    QPushButton* checkButton() const;
    static qreal heightFor(const QString& text, int width);
    void layoutSubviews() override;
};

// An option row of a poll that shows its results: the text, the count, the percentage and a bar
// in its track.
class ResultCell final : public TableViewCell {
    Q_OBJECT
public:
    explicit ResultCell(QWidget* parent = nullptr);
    // The bar, made on first use.
    QWidget* bar();
    static qreal heightFor(const QString& text, int width);
    void layoutSubviews() override;
    // Sets the bar's share of the track and its colour.
    void setBar(float ratio, const QColor& colour);

private:
    float m_ratio = 0;
};

// The last row: the vote button.
class SubmitCell final : public TableViewCell {
    Q_OBJECT
public:
    static constexpr qreal kHeight = 60;
    explicit SubmitCell(QWidget* parent = nullptr);
    QPushButton* voteButton() const;
    void layoutSubviews() override;
};

} // namespace AdviceCells
