#pragma once

#include "platform/ui/lists/TableViewCell.h"

#include <QPointer>
#include <QVariantMap>

class QLabel;

// One movement of the resident's points (reuse identifier "integtalMessCell"): what it was for,
// when, and the amount with its sign.
class integtalMessCell final : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("integtalMessCell");

    explicit integtalMessCell(QWidget* parent = nullptr);

    // "rdesc", "optime", and "%@%@" of "genre" and "integral".
    void setMovement(const QVariantMap& movement);

    QLabel* integtalDesLable() const { return m_integtalDesLable; }
    QLabel* integtalCountLable() const { return m_integtalCountLable; }
    QLabel* integtalTimeLable() const { return m_integtalTimeLable; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QLabel> m_integtalDesLable;
    QPointer<QLabel> m_integtalCountLable;
    QPointer<QLabel> m_integtalTimeLable;
};
