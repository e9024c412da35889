#pragma once

#include "platform/ui/lists/TableViewCell.h"

#include <QVariantMap>

// A row of the feedback list ("feedbackCell"), its views by tag: 1001 the text, 1002 the time,
// 1003 the reply picture ("feedback_alreadyRepeat" once answered), 1004 "已回复" / "未回复",
// 555 the round unread dot, hidden once answered.
class FeedbackListCell final : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("feedbackCell");
    static constexpr int kContentTag = 1001;
    static constexpr int kTimeTag = 1002;
    static constexpr int kReplyImageTag = 1003;
    static constexpr int kReplyTag = 1004;
    static constexpr int kDotTag = 555;

    explicit FeedbackListCell(QWidget* parent = nullptr);

    // "status" read as an integer: any value but 0 is answered.
    static bool isAnswered(const QVariantMap& record);
    void setRecord(const QVariantMap& record);

protected:
    void resizeEvent(QResizeEvent* event) override;
};
