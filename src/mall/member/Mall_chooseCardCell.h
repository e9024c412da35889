#pragma once

#include "CheckoutCoupon.h"
#include "platform/ui/lists/TableViewCell.h"

#include <QLabel>
#include <QPointer>

// A coupon row of the checkout's coupon chooser ("Mall_chooseCardCell", 89 high): the coupon's
// background picture by kind, the merchant's round logo ("114x114" until it is loaded), the
// merchant's name, the condition ("满%@可用" / "无门槛使用"), the days of validity, the value (its
// sign in the 12-point system font) and the kind. The value and the kind lie in a half-white column
// over the picture's light strip, so they are drawn in the kind's colour at half its brightness. A
// coupon of another kind than 1, 2 or 4 shows no kind, value or background, also when the row
// showed another coupon before: its card is plain grey and its condition is in that grey.
//
// Object names for tests: the outlet names below.
class Mall_chooseCardCell final : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("Mall_chooseCardCell");
    static inline const QString kPlaceholder = QStringLiteral("114x114");
    static constexpr qreal kRowHeight = 89;

    explicit Mall_chooseCardCell(QWidget* parent = nullptr);

    CheckoutCoupon sousData() const { return m_sousData; }
    void setSousData(const CheckoutCoupon& sousData);

    QLabel* cardBgImageView() const { return m_cardBgImageView; }
    QLabel* cardHeaderImageView() const { return m_cardHeaderImageView; }
    QLabel* commpanyNameLable() const { return m_commpanyNameLable; }
    QLabel* useTiaoJianLable() const { return m_useTiaoJianLable; }
    QLabel* dateLable() const { return m_dateLable; }
    QLabel* numLable() const { return m_numLable; }
    QLabel* cardNameLable() const { return m_cardNameLable; }
    QWidget* useView() const { return m_useView; }
    // The name of the background picture shown ("" for none).
    QString backgroundName() const { return m_backgroundName; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyKind();

    CheckoutCoupon m_sousData;
    QString m_backgroundName;
    QPointer<QLabel> m_cardBgImageView;
    QPointer<QLabel> m_cardHeaderImageView;
    QPointer<QLabel> m_commpanyNameLable;
    QPointer<QLabel> m_useTiaoJianLable;
    QPointer<QLabel> m_dateLable;
    QPointer<QLabel> m_numLable;
    QPointer<QLabel> m_cardNameLable;
    QPointer<QWidget> m_useView;
};
