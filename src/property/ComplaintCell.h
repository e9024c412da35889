#pragma once

#include "platform/ui/lists/TableViewCell.h"

#include <QVariantMap>

// A row of the complaints and suggestions list, the prototype "CompaintCell". Its views carry the
// scene's tags: 1001 kind text and 1004 kind icon (in the kind's colour), 1005 a mark in the
// kind's colour, 1002 "message", 1051 "des", 2000 "已回复"/"未回复" (white 0.6), 1006 the arrow
// (hidden), 1003 "time".
class ComplaintCell final : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("CompaintCell");
    static constexpr int kKindTag = 1001;
    static constexpr int kMessageTag = 1002;
    static constexpr int kTimeTag = 1003;
    static constexpr int kIconTag = 1004;
    static constexpr int kMarkTag = 1005;
    static constexpr int kArrowTag = 1006;
    static constexpr int kVillageTag = 1051;
    static constexpr int kReplyTag = 2000;
    static constexpr qreal kHeight = 100;

    explicit ComplaintCell(QWidget* parent = nullptr);

    void setRecord(const QVariantMap& record);
    void layoutSubviews() override;
};
