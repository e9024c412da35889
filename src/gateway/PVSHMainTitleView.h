#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>

// The add-gateway page's title view (the nib "PVSHMainTitleView"): a tappable area at the left
// that opens the user-centre drawer (backViewOutlet) and the house name in the middle (titleLabel
// on the tappable titleViewOutlet). The page that loads it wires its parts.
//
// Object names: "backViewOutlet", "titleViewOutlet", "titleLabel".
class PVSHMainTitleView final : public QWidget {
    Q_OBJECT
public:
    static inline const QString kNibName = QStringLiteral("PVSHMainTitleView");

    explicit PVSHMainTitleView(QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_titleLabel; }
    QWidget* titleViewOutlet() const { return m_titleViewOutlet; }
    QWidget* backViewOutlet() const { return m_backViewOutlet; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QLabel> m_titleLabel;
    QPointer<QWidget> m_titleViewOutlet;
    QPointer<QWidget> m_backViewOutlet;
    QPointer<QLabel> m_arrow;
};
