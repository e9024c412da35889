#pragma once

#include "LSTemplateTileView.h"
#include "TemplateDesign.h"

// The mall home's template "temp02": the tall tile 1 at the left, tile 2 to its right above tiles 4 and 5
// (there is no place 3). Its design is 186 points high on a 320-point screen; it scales with the width.
class LSTemplateViewD final : public TemplateDesign<LSTemplateViewD, LSTemplateTileView> {
    Q_OBJECT
public:
    static constexpr char kNibName[] = "LSTemplateViewD";
    static constexpr double kDesignHeight = 186;

    explicit LSTemplateViewD(QWidget* parent = nullptr);

protected:
    void layoutDesign() override;
    void addLineView() override;

private:
    QPointer<QWidget> m_headerView;
};
