/*
 * Common frame of the detail pages: loadView makes the white scroll page with its title and has
 * buildContent add the rest, then viewDidLoad has loadUI fill it.
 */
#include "RequestDetailPage.h"

#include "PhotoColumn.h"
#include "PropertyLook.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/views/Screen.h"

#include <QLabel>

RequestDetailPage::RequestDetailPage(QObject* parent)
    : PVBaseViewController(parent) {}

void RequestDetailPage::loadView() {
    const PropertyLook::ScrollPage page = PropertyLook::detailPage();
    m_scrollView = page.scrollView;
    QWidget* content = m_scrollView->contentView();
    m_titleLabel =
        PropertyLook::named(PropertyLook::label(content, 16, PropertyLook::textColor()), "titleLabel");
    m_titleLabel->setGeometry(kMargin, 12, Screen::width() - 2 * kMargin, 22);
    // Runs after m_scrollView and m_titleLabel are set, so buildContent can use both.
    buildContent(content);
    setView(page.view);
}

void RequestDetailPage::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    loadUI();
}

QLabel* RequestDetailPage::textLabel(QWidget* parent, const char* name) {
    QLabel* label = PropertyLook::named(
        PropertyLook::label(parent, 14, PropertyLook::textColor(), Qt::AlignLeft | Qt::AlignTop), name);
    label->setWordWrap(true);
    // Text set on this label is read as markup; PropertyLook::setSpacedText turns plain text into
    // HTML first.
    label->setTextFormat(Qt::RichText);
    return label;
}

PhotoColumn* RequestDetailPage::photoColumn(QWidget* area, int firstTop,
                                            std::function<void(int)> heightChanged) {
    auto* column = new PhotoColumn(area, firstTop, kPhotoGap, kPlaceholder);
    // With the page as context, the connection ends when the page is destroyed, so the callback
    // can't outlive it.
    connect(column, &PhotoColumn::heightChanged, this, std::move(heightChanged));
    return column;
}
