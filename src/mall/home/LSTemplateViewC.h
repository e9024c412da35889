#pragma once

#include "LSTemplateTileView.h"
#include "TemplateDesign.h"

// The mall home's template "temp03": the tall tile 1 at the left, tiles 2 and 3 side by side to its right,
// above tile 4. Its design is 186 points high on a 320-point screen; it scales with the width.
class LSTemplateViewC final : public TemplateDesign<LSTemplateViewC, LSTemplateTileView> {
    Q_OBJECT
public:
    static constexpr char kNibName[] = "LSTemplateViewC";
    static constexpr double kDesignHeight = 186;

    explicit LSTemplateViewC(QWidget* parent = nullptr);

protected:
    void layoutDesign() override;
    void addLineView() override;

private:
    QPointer<QWidget> m_headerView;
};
