#pragma once

#include "LSTemplateTileView.h"

// The mall home's template "temp01": the tall tile 1 at the left and, in the block `rightView` to its right,
// tiles 2 and 3 over tiles 4 and 5, under a header view of its own (`topView`). Its design is 186 points high
// on a 320-point screen; it scales with the width, less 10 points on wider screens.
class LSTemplateViewA final : public LSTemplateTileView {
    Q_OBJECT
public:
    static constexpr char kNibName[] = "LSTemplateViewA";
    static constexpr double kDesignHeight = 186;

    explicit LSTemplateViewA(QWidget* parent = nullptr);
    static LSTemplateViewA* loadFromNib() { return loadDesign<LSTemplateViewA>(); }
    // The nib's view, whatever the frame.
    static LSTemplateViewA* initWithFrame(const QRect& frame) {
        Q_UNUSED(frame);
        return loadNibNamed<LSTemplateViewA>(kNibName);
    }
    // The view's height on a screen `width` points wide.
    static double heightForWidth(double width);

protected:
    void layoutDesign() override;
    void addLineView() override;

private:
    QPointer<QWidget> m_topView;
    QPointer<QWidget> m_rightView;
};
