#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>

class QPushButton;

// The placeholder a page shows in place of content that failed to load or is empty: a picture,
// a tip and a reload button, centred in whatever frame the page gives the view. The page picks
// the picture ("LoadFail_noConnect" or "LoadFail_noData"), the tip and the button's look and
// action; the view only lays them out.
class LoadFailView : public QWidget {
    Q_OBJECT
public:
    static constexpr char kNibName[] = "LoadFailView";

    // Builds the view as its nib lays it out (375 × 603, white, the no-data picture, the title
    // "重新加载"), with the nib font rule applied. The nib connects nothing to its owner; the
    // owner is taken so that every nib loads alike.
    static LoadFailView* loadFromNib(QObject* owner = nullptr);

    QLabel* loadFailImageView() const { return m_loadFailImageView; }
    QLabel* loadFailTipLabel() const { return m_loadFailTipLabel; }
    QPushButton* reloadBtn() const { return m_reloadBtn; }

protected:
    explicit LoadFailView(QWidget* parent = nullptr);
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();

    QPointer<QLabel> m_loadFailImageView;
    QPointer<QLabel> m_loadFailTipLabel;
    QPointer<QPushButton> m_reloadBtn;
};
