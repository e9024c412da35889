#pragma once

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

// The smart-home home page's title view (the nib "PVSHFirstPageTitleView"): the user button on the
// left, the house name in the middle (the area around it is titleViewOutlet) and the records area
// on the right. The page that loads it wires its parts; it has no behaviour of its own.
//
// Object names: "ownerBtnOutlet", "titleViewOutlet", "titleLabel", "handleViewOutlet".
class PVSHFirstPageTitleView final : public QWidget {
    Q_OBJECT
public:
    static inline const QString kNibName = QStringLiteral("PVSHFirstPageTitleView");

    explicit PVSHFirstPageTitleView(QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_titleLabel; }
    QWidget* titleViewOutlet() const { return m_titleViewOutlet; }
    QWidget* handleViewOutlet() const { return m_handleViewOutlet; }
    QPushButton* ownerBtnOutlet() const { return m_ownerBtnOutlet; }
    QWidget* chooseRoomView() const { return m_chooseRoomView; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QLabel> m_titleLabel;
    QPointer<QWidget> m_titleViewOutlet;
    QPointer<QWidget> m_handleViewOutlet;
    QPointer<QPushButton> m_ownerBtnOutlet;
    QPointer<QWidget> m_chooseRoomView;
};
