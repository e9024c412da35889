#pragma once

#include "shell/PVBaseViewController.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>

class PhotoColumn;
class QLabel;
class ScrollView;

// What the detail pages of the resident's requests to the estate office share (a repair request,
// a complaint or suggestion): the record the list hands over, the white scroll page ("scrollView")
// with the place at its top ("titleLabel"), the long texts with their line spacing, and the
// column of photos ("repair_detailDefaultImg" while one loads or when it failed, 10 points apart)
// whose area grows as they arrive. Where the photos come from and how the parts below the top
// stand is each page's own.
class RequestDetailPage : public PVBaseViewController {
    Q_OBJECT
public:
    static inline const QString kPlaceholder = QStringLiteral("repair_detailDefaultImg");
    static constexpr int kPhotoGap = 10;

    QVariantMap data() const { return m_data; }
    // Set by the opener before the page loads.
    void setData(const QVariantMap& data) { m_data = data; }

protected:
    // The space between the page's edges and its texts.
    static constexpr int kMargin = 12;

    explicit RequestDetailPage(QObject* parent);

    // The scene: the scroll page and its title label, then the page's own parts.
    void loadView() override;
    virtual void buildContent(QWidget* content) = 0;
    // Fills the page from the record, once.
    void viewDidLoad() override;
    virtual void loadUI() = 0;

    // A long text's label (14 points, top left, wrapping, rich text for its line spacing).
    static QLabel* textLabel(QWidget* parent, const char* name);
    // The column of photos in `area`, the first `firstTop` below its top; `heightChanged` gets
    // the area's new height as each photo finishes.
    PhotoColumn* photoColumn(QWidget* area, int firstTop, std::function<void(int)> heightChanged);

    QVariantMap m_data;
    QPointer<ScrollView> m_scrollView;
    QPointer<QLabel> m_titleLabel;
};
