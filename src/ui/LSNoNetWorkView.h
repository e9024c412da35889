#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

// The placeholder shown when there is no network: a picture, a tip and a reload button. The
// button takes the view off its parent and then runs the callback (which may show the view
// again). A view that the callback did not put back anywhere is deleted afterwards, as nothing
// holds it any more: keep it in a QPointer.
class LSNoNetWorkView : public QWidget {
    Q_OBJECT
public:
    static constexpr char kNibName[] = "LSNoNetWorkView";

    // Builds the view as its nib lays it out (375 × 603, the picture "LSNoNetWork", the tip
    // "网络不给力，请检查网络设置" and the button "重新加载"), the nib font rule applied.
    static LSNoNetWorkView* loadFromNib(QObject* owner = nullptr);
    // The nib's view on a background of 240, 239, 245, keeping `callback`.
    static LSNoNetWorkView* initWithBolck(std::function<void()> callback);

    std::function<void()> slider() const { return m_slider; }
    void setSlider(std::function<void()> callback) { m_slider = std::move(callback); }

    // The button's action.
    void click();

protected:
    explicit LSNoNetWorkView(QWidget* parent = nullptr);
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();

    std::function<void()> m_slider;
    QPointer<QLabel> m_imageView;
    QPointer<QLabel> m_tipLabel;
    QPointer<QPushButton> m_reloadBtn;
};
