#pragma once

#include "LSTemplateTileView.h"

// The mall home's template "temp03": the tall tile 1 at the left, tiles 2 and 3 side by side to its right,
// above tile 4. Its design is 186 points high on a 320-point screen; it scales with the width.
class LSTemplateViewC final : public LSTemplateTileView {
    Q_OBJECT
public:
    static constexpr char kNibName[] = "LSTemplateViewC";
    static constexpr double kDesignHeight = 186;

    explicit LSTemplateViewC(QWidget* parent = nullptr);
    static LSTemplateViewC* loadFromNib() { return loadDesign<LSTemplateViewC>(); }
    // The nib's view, whatever the frame.
    static LSTemplateViewC* initWithFrame(const QRect& frame) {
        Q_UNUSED(frame);
        return loadNibNamed<LSTemplateViewC>(kNibName);
    }
    // The view's height on a screen `width` points wide.
    static double heightForWidth(double width);

protected:
    void layoutDesign() override;
    void addLineView() override;

private:
    QPointer<QWidget> m_headerView;
};
