#pragma once

#include "LSTemplateTileView.h"

// The mall home's template "temp04": the tall tile 1 at the left, tile 2 to its right above tiles 3 and 4,
// and along the bottom a band (`bottomView`) with tiles 5 and 6 side by side. Its design is 256 points high
// on a 320-point screen; it scales with the width.
class LSTemplateViewB final : public LSTemplateTileView {
    Q_OBJECT
public:
    static constexpr char kNibName[] = "LSTemplateViewB";
    static constexpr double kDesignHeight = 256;

    explicit LSTemplateViewB(QWidget* parent = nullptr);
    static LSTemplateViewB* loadFromNib() { return loadDesign<LSTemplateViewB>(); }
    // The nib's view, whatever the frame.
    static LSTemplateViewB* initWithFrame(const QRect& frame) {
        Q_UNUSED(frame);
        return loadNibNamed<LSTemplateViewB>(kNibName);
    }
    // The view's height on a screen `width` points wide.
    static double heightForWidth(double width);

protected:
    void layoutDesign() override;
    void addLineView() override;

private:
    QPointer<QWidget> m_headerView;
    QPointer<QWidget> m_bottomView;
};
