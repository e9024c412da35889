#pragma once

#include "LSTemplateTileView.h"
#include "TemplateDesign.h"

// The mall home's template "temp01": the tall tile 1 at the left and, in the block `rightView` to its right,
// tiles 2 and 3 over tiles 4 and 5, under a header view of its own (`topView`). Its design is 186 points high
// on a 320-point screen; it scales with the width, less 10 points on wider screens.
class LSTemplateViewA final : public TemplateDesign<LSTemplateViewA, LSTemplateTileView> {
    Q_OBJECT
public:
    static constexpr char kNibName[] = "LSTemplateViewA";
    static constexpr double kDesignHeight = 186;

    explicit LSTemplateViewA(QWidget* parent = nullptr);
    // The view's height on a screen `width` points wide: the design's, less 10 on wider screens.
    static double heightForWidth(double width);

protected:
    void layoutDesign() override;
    void addLineView() override;

private:
    QPointer<QWidget> m_topView;
    QPointer<QWidget> m_rightView;
};
