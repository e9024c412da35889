#pragma once

#include "platform/ui/lists/TableViewCell.h"

#include <QPointer>
#include <QVariantMap>

class QLabel;

// One review of a product (reuse identifier "LSAllEvaluatesCell"): the reviewer's round head
// picture and name, the relative review time, the text, the order time and the kind bought, and
// the staff answer under "客服回复" when there is one. Its height follows the texts
// (rowHeightWithContentDict), so a list can ask for it before any row exists.
class LSAllEvaluatesCell final : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("LSAllEvaluatesCell");
    static inline const QString kStaffName = QStringLiteral("客服回复");
    static inline const QString kDefaultHead = QStringLiteral("defaultHead.png");

    explicit LSAllEvaluatesCell(QWidget* parent = nullptr);

    void setContentDict(const QVariantMap& review);
    // The row's height: 80, plus the text's height when there is text, plus 28, the answer's
    // height and 5 with a staff answer, else plus 5. Texts are measured in the 14-point font
    // within the screen width less 29.
    static qreal rowHeightWithContentDict(const QVariantMap& review);
    // "今天 HH:mm" for a time of today, "昨天 HH:mm" for the day before within the same month,
    // else the review's "yyyy-MM-dd" (DateFormatter::dayOf); empty for a time that cannot be read.
    // A time the clocks skipped (daylight saving) is read as the moment after the gap.
    static QString stringForEvaluateTimeLabel(const QString& time);

    QLabel* headImageView() const { return m_headImageView; }
    QLabel* nameLabel() const { return m_nameLabel; }
    QLabel* timeLabel() const { return m_timeLabel; }
    QLabel* contentLabel() const { return m_contentLabel; }
    QLabel* orderTimeLabel() const { return m_orderTimeLabel; }
    QLabel* skuLabel() const { return m_skuLabel; }
    QLabel* staffNameLabel() const { return m_staffNameLabel; }
    QLabel* staffAnswerLabel() const { return m_staffAnswerLabel; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutLabels();

    QVariantMap m_review;
    QPointer<QLabel> m_headImageView;
    QPointer<QLabel> m_nameLabel;
    QPointer<QLabel> m_timeLabel;
    QPointer<QLabel> m_contentLabel;
    QPointer<QLabel> m_orderTimeLabel;
    QPointer<QLabel> m_skuLabel;
    QPointer<QLabel> m_staffNameLabel;
    QPointer<QLabel> m_staffAnswerLabel;
};
