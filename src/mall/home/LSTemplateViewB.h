#pragma once

#include "LSTemplateTileView.h"
#include "TemplateDesign.h"

// The mall home's template "temp04": the tall tile 1 at the left, tile 2 to its right above tiles 3 and 4,
// and along the bottom a band (`bottomView`) with tiles 5 and 6 side by side. Its design is 256 points high
// on a 320-point screen; it scales with the width.
class LSTemplateViewB final : public TemplateDesign<LSTemplateViewB, LSTemplateTileView> {
    Q_OBJECT
public:
    static constexpr char kNibName[] = "LSTemplateViewB";
    static constexpr double kDesignHeight = 256;

    explicit LSTemplateViewB(QWidget* parent = nullptr);

protected:
    void layoutDesign() override;
    void addLineView() override;

private:
    QPointer<QWidget> m_headerView;
    QPointer<QWidget> m_bottomView;
};
