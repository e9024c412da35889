#pragma once

#include "platform/ui/lists/TableViewCell.h"

#include <QColor>
#include <QPointer>
#include <QString>

class QLabel;
class RichTextLabel;

// The card of a mall message (reuse identifier "defaultCells"): a coloured bar at its left, the
// text in rich-text markup (links drawn as links) and the time under a divider, on a white card
// with a thin border.
class LSMessageCenterTableViewCell final : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("defaultCells");
    static constexpr qreal kFontSize = 12;
    static constexpr qreal kTextWidth = 260;

    explicit LSMessageCenterTableViewCell(QWidget* parent = nullptr);

    // The bar's colour of a row: FDBB3F, 51C890, 71B8E6, FF7C8D by the row index mod 4.
    static QColor barColour(int row);
    // The row's height for a text whose optimum height at kTextWidth is `h`: h + 56 when h is
    // more than 18, else 65.
    static qreal rowHeightFor(qreal h);
    // The row's height for its text.
    static qreal rowHeightForText(const QString& markup);
    // The card's text: "messageTitle" and "message" on two lines, or "message" alone when the
    // title is empty.
    static QString textOf(const QVariantMap& message);

    // Fills the card for a row.
    void setMessage(const QVariantMap& message, int row);

    RichTextLabel* labelContent() const { return m_labelContent; }
    QLabel* labelTime() const { return m_labelTime; }
    QWidget* backView() const { return m_backView; }
    QWidget* labelDefaultColor() const { return m_labelDefaultColor; }

    void setSelected(bool selected, bool animated = false) override;

private:
    QPointer<RichTextLabel> m_labelContent;
    QPointer<QLabel> m_labelTime;
    QPointer<QWidget> m_backView;
    QPointer<QWidget> m_labelDefaultColor;
    QPointer<QWidget> m_labelFenG;
    QPointer<QLabel> m_labelHead;
};
