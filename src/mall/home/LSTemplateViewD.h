#pragma once

#include "LSTemplateTileView.h"

// The mall home's template "temp02": the tall tile 1 at the left, tile 2 to its right above tiles 4 and 5
// (there is no place 3). Its design is 186 points high on a 320-point screen; it scales with the width.
class LSTemplateViewD final : public LSTemplateTileView {
    Q_OBJECT
public:
    static constexpr char kNibName[] = "LSTemplateViewD";
    static constexpr double kDesignHeight = 186;

    explicit LSTemplateViewD(QWidget* parent = nullptr);
    static LSTemplateViewD* loadFromNib() { return loadDesign<LSTemplateViewD>(); }
    // The nib's view, whatever the frame.
    static LSTemplateViewD* initWithFrame(const QRect& frame) {
        Q_UNUSED(frame);
        return loadNibNamed<LSTemplateViewD>(kNibName);
    }
    // The view's height on a screen `width` points wide.
    static double heightForWidth(double width);

protected:
    void layoutDesign() override;
    void addLineView() override;

private:
    QPointer<QWidget> m_headerView;
};
