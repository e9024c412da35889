#pragma once

#include "LSADImage.h"
#include "TemplateDesign.h"
#include "ui/LSTapView.h"

#include <QPointer>

class MallHomeHost;
class QLabel;

// The mall home's template "temp00": one full-width picture, 85 points high on a 320-point screen
// (it scales with the width), of the template's first tile whatever its sequence; a tap anywhere
// hands that tile to the page's redirect rule (an empty tile list hands it an empty tile).
//
// Object names for tests: "imgView".
class LSTemplateViewE final : public TemplateDesign<LSTemplateViewE, LSTapView> {
    Q_OBJECT
public:
    static constexpr char kNibName[] = "LSTemplateViewE";
    static inline const QString kPlaceholder = QStringLiteral("moren_temp85H");
    static constexpr double kDesignHeight = 85;

    explicit LSTemplateViewE(QWidget* parent = nullptr);
    // The picture over the whole view, then the tap view's own (loadFromNib calls it).
    void awakeFromNib();

    QLabel* imgView() const { return m_imgView; }
    void showWithData(const LSADImage& record, MallHomeHost* ctrl);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QLabel> m_imgView;
};
