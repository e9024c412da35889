#pragma once

#include "platform/ui/lists/CollectionViewCell.h"

#include <QPointer>

class QLabel;

// An item of the property-office phones: its background picture, the phone icon, the number and
// a name line ("物业电话"). It has no behaviour of its own.
class LA_lianXiWuYeCell final : public CollectionViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("LA_lianXiWuYeCell");
    static inline const QString kDefaultBackground = QStringLiteral("index_rect");

    explicit LA_lianXiWuYeCell(QWidget* parent = nullptr);

    QLabel* bgImageView() const { return m_bgImageView; }
    QLabel* phoneLable() const { return m_phoneLable; }
    QLabel* nameLable() const { return m_nameLable; }
    QLabel* phoneImgView() const { return m_phoneImgView; }
    // The background picture's name (tests read it back from what the item shows).
    QString backgroundName() const { return m_backgroundName; }
    void setBackgroundName(const QString& name);

    void prepareForReuse() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QLabel> m_bgImageView;
    QPointer<QLabel> m_phoneLable;
    QPointer<QLabel> m_nameLable;
    QPointer<QLabel> m_phoneImgView;
    QString m_backgroundName;
};
