/*
 * Draws one row for writing a review and turns what the person does in it into reports to the
 * page. setContentDic and setStateDic fill the widgets from maps the page holds, and clicks, text
 * and focus changes travel back through the three callbacks. Two flags steer this: m_editing lets
 * the start and the end of an edit be reported once each, and m_filling tells text set by code
 * from text typed by a person. A click on a grade or on the main button ends a running edit first,
 * so the page has the current text before the click itself is reported.
 */
#include "LSEvaluateDetailCell.h"

#include "MallPageSupport.h"
#include "net/ServerAddress.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/TextUnits.h"
#include "platform/foundation/Values.h"
#include "platform/foundation/Watched.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/TapView.h"
#include "ui/PVValidatieTool.h"

#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
const QColor kFormOrange(255, 153, 0);
const QColor kDescriptionInk(51, 51, 51);
const QColor kHintGrey(153, 153, 153);
constexpr int kRowMargin = 10;
constexpr int kPicture = 65;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 28;
constexpr int kGradeTop = kRowMargin;
constexpr int kGradeHeight = 30;
constexpr int kFieldTop = kGradeTop + kGradeHeight + 8;
// The lower part is 255 - 85 = 170 high. The field starts at 10 + 30 + 8 = 48 and ends at 48 + 112
// = 160, which leaves a row margin of 10 below it; a change to one of these heights has to be
// matched in kOpenHeight.
constexpr int kFieldHeight = 112;

// A checkable button flips its own check mark on a click before informationBtnClick runs, so that
// method sets the marks again. With NoFocus a click does not take the focus from the text field;
// the handler ends the edit itself.
QPushButton* makeGrade(QWidget* parent, const char* name, const QString& title) {
    auto* button = new QPushButton(title, parent);
    button->setObjectName(QLatin1String(name));
    button->setCheckable(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(Font::systemFontOfSize(14));
    // The marker %1 stands twice and the one arg() fills both, with "#ff9900".
    button->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid #cccccc; border-radius: 4px;"
                                         " background: white; color: #999999; }"
                                         "QPushButton:checked { border-color: %1; color: %1; }")
                              .arg(kFormOrange.name()));
    return button;
}
} // namespace

LSEvaluateDetailCell::LSEvaluateDetailCell(QWidget* parent)
    : TableViewCell(TableViewCell::Style::Default, kIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    QWidget* content = contentView();
    m_productImageView = new QLabel(content);
    m_productImageView->setObjectName(QStringLiteral("productImageView"));
    m_productImageView->setScaledContents(true);
    // The picture lets a tap through to the row: a tap there opens or closes it.
    m_productImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_productDescLabel = MallPageSupport::label(content, "productDescLabel", 14, kDescriptionInk);
    m_productDescLabel->setWordWrap(true);
    m_productDescLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Takes taps only while the row is open, which setStateDic switches; a tap beside the button
    // then ends the edit instead of closing the row.
    m_headerGesView = new TapView([this] { endEditing(); }, content);
    m_headerGesView->setObjectName(QStringLiteral("headerGesView"));
    m_evaluateBtn = new QPushButton(kClosedTitle, content);
    m_evaluateBtn->setObjectName(QStringLiteral("evaluateBtn"));
    m_evaluateBtn->setFocusPolicy(Qt::NoFocus);
    m_evaluateBtn->setFont(Font::systemFontOfSize(13));
    m_evaluateBtn->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 5px;"
                                                " background: white; color: %1; }")
                                     .arg(kFormOrange.name()));
    connect(m_evaluateBtn, &QPushButton::clicked, this, &LSEvaluateDetailCell::evaluateBtnClick);
    m_evaluatedLabel = MallPageSupport::label(content, "evaluatedLabel", 13, kHintGrey);
    m_evaluatedLabel->setText(QStringLiteral("已评价"));
    m_evaluatedLabel->setAlignment(Qt::AlignCenter);

    m_footerImageView = new QWidget(content);
    m_footerImageView->setObjectName(QStringLiteral("footerImageView"));
    // Made before the grades and the field, so it lies beneath them and catches only taps on the
    // empty parts of the lower area.
    m_footerGesView = new TapView([this] { endEditing(); }, m_footerImageView);
    m_footerGesView->setObjectName(QStringLiteral("footerGesView"));
    m_gBtn = makeGrade(m_footerImageView, "gBtn", QStringLiteral("好评"));
    m_mBtn = makeGrade(m_footerImageView, "mBtn", QStringLiteral("中评"));
    m_bBtn = makeGrade(m_footerImageView, "bBtn", QStringLiteral("差评"));
    for (QPushButton* grade : {m_gBtn, m_mBtn, m_bBtn})
        connect(grade, &QPushButton::clicked, this, [this, grade] { informationBtnClick(grade); });
    m_textfeild = new QPlainTextEdit(m_footerImageView);
    m_textfeild->setObjectName(QStringLiteral("textfeild"));
    m_textfeild->setFont(Font::systemFontOfSize(14));
    m_textfeild->setStyleSheet(QStringLiteral(
        "QPlainTextEdit { border: 1px solid #dddddd; border-radius: 5px; background: white; }"));
    // The filter is how the cell learns that the field gains or loses the focus.
    m_textfeild->installEventFilter(this);
    connect(m_textfeild, &QPlainTextEdit::textChanged, this, &LSEvaluateDetailCell::textChanged);
    m_placeholderLabel = MallPageSupport::label(m_footerImageView, "placeholderLabel", 14, kHintGrey);
    m_placeholderLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_placeholderLabel->setText(kPlaceholder);
    m_footerImageView->hide();
    m_evaluatedLabel->hide();
    m_headerGesView->setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

// The result serves twice in setContentDic, as the text shown and as the name of the picture, so
// new wording also changes which picture is looked up.
QString LSEvaluateDetailCell::serviceName(const QString& productName) {
    return Foundation::formatted(QStringLiteral("居家服务[%@]"), {productName});
}

void LSEvaluateDetailCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const int width = Screen::width();
    m_productImageView->setGeometry(kRowMargin, kRowMargin, kPicture, kPicture);
    // On a screen 375 wide the button starts at 375 - 10 - 75 = 290 and the name at 85, which
    // leaves the name 290 - 85 - 10 = 195.
    const int buttonLeft = width - kRowMargin - kButtonWidth;
    const int nameLeft = kRowMargin * 2 + kPicture;
    m_productDescLabel->setGeometry(nameLeft, kRowMargin, buttonLeft - nameLeft - kRowMargin, kPicture);
    m_headerGesView->setGeometry(nameLeft, 0, width - nameLeft, kClosedHeight);
    const QRect button((width - kRowMargin - kButtonWidth), (kClosedHeight - kButtonHeight) / 2, kButtonWidth,
                       kButtonHeight);
    m_evaluateBtn->setGeometry(button);
    m_evaluatedLabel->setGeometry(button);
    m_footerImageView->setGeometry(0, kClosedHeight, width, kOpenHeight - kClosedHeight);
    m_footerGesView->setGeometry(m_footerImageView->rect());
    const int gradeWidth = 70;
    // What three grades leave free is split into two gaps: at width 375, (375 - 20 - 210) / 2 = 72
    // in whole numbers, so the grades start at 10, 152 and 294.
    const int gap = (width - 2 * kRowMargin - 3 * gradeWidth) / 2;
    int x = kRowMargin;
    for (QPushButton* grade : {m_gBtn, m_mBtn, m_bBtn}) {
        grade->setGeometry(x, kGradeTop, gradeWidth, kGradeHeight);
        x += gradeWidth + gap;
    }
    m_textfeild->setGeometry(kRowMargin, kFieldTop, width - 2 * kRowMargin, kFieldHeight);
    m_placeholderLabel->setGeometry(kRowMargin + 6, kFieldTop + 6, width - 2 * kRowMargin - 12, 20);
    // The header's tap view reaches the right edge and so covers the button's area; the button has
    // to be raised above it to get its clicks while the row is open.
    m_evaluateBtn->raise();
    m_evaluatedLabel->raise();
}

void LSEvaluateDetailCell::setContentDic(const QVariantMap& item, const QVariantMap& state,
                                         const QString& orderType) {
    setContentDic(item, orderType);
    setStateDic(state);
}

void LSEvaluateDetailCell::setContentDic(const QVariantMap& item, const QString& orderType) {
    const bool reviewed = Values::text(item, "productAppraisalStatus") == MallPageSupport::kYes;
    m_evaluateBtn->setVisible(!reviewed);
    m_evaluatedLabel->setVisible(reviewed);
    // Set in both cases because a reused cell keeps the attribute: a reviewed row gives no mouse
    // events to its button, grades or field, and an unreviewed one gets them back.
    setAttribute(Qt::WA_TransparentForMouseEvents, reviewed);
    const QString name = Values::text(item, "productName");
    if (orderType == kGoodsType) {
        m_productDescLabel->setText(name);
        RemoteImageLoader::shared()->setImageWithURL(
            m_productImageView, QUrl(ServerAddress::imageServer() + Values::text(item, "productImg")),
            Image::named(kPlaceholderImage), {}, RemoteImageLoader::RetryFailed);
    } else {
        const QString label = serviceName(name);
        m_productDescLabel->setText(label);
        m_productImageView->setPixmap(Image::named(label));
    }
}

// Missing keys read as a closed row, empty text and index 0.
void LSEvaluateDetailCell::setStateDic(const QVariantMap& state) {
    const bool open = state.value(QStringLiteral("state")).toString() == QLatin1String("open");
    m_footerImageView->setVisible(open);
    m_evaluateBtn->setText(open ? kOpenTitle : kClosedTitle);
    m_headerGesView->setAttribute(Qt::WA_TransparentForMouseEvents, !open);
    // setPlainText emits textChanged inside this call, and the flag keeps that from counting as a
    // person's edit. Equal text is left alone, since setting it again would send the cursor to the
    // start and drop the undo history.
    m_filling = true;
    const QString content = state.value(QStringLiteral("content")).toString();
    if (m_textfeild->toPlainText() != content) m_textfeild->setPlainText(content);
    m_filling = false;
    // Set here as well, because equal text emits no signal and textChanged would not run.
    m_placeholderLabel->setText(content.isEmpty() ? kPlaceholder : QString());
    // Both 0 and 1 choose the good grade, so gradeIndex() answers 1 for a row whose state held 0.
    const int grade = state.value(QStringLiteral("selectedIndex")).toInt();
    if (grade == 2)
        choose(m_mBtn);
    else if (grade == 3)
        choose(m_bBtn);
    else if (grade == 0 || grade == 1)
        choose(m_gBtn);
}

// Shows one grade chosen (the others not) and ends editing the text, without reporting.
void LSEvaluateDetailCell::choose(QPushButton* button) {
    for (QPushButton* grade : {m_gBtn, m_mBtn, m_bBtn})
        grade->setChecked(grade == button);
    m_selectedBtn = button;
    // Lowered before the focus goes: losing it calls endEditing through the event filter, which
    // then finds no edit and reports nothing.
    m_editing = false;
    m_textfeild->clearFocus();
}

QPushButton* LSEvaluateDetailCell::gradeButton(int grade) const {
    return grade == 1 ? m_gBtn : grade == 2 ? m_mBtn : grade == 3 ? m_bBtn : nullptr;
}

// Follows m_selectedBtn and not the check marks, which a click has already flipped. After
// prepareForReuse the answer is 0 until setStateDic chooses a grade.
int LSEvaluateDetailCell::gradeIndex() const {
    if (m_selectedBtn == m_gBtn) return 1;
    if (m_selectedBtn == m_mBtn) return 2;
    if (m_selectedBtn == m_bBtn) return 3;
    return 0;
}

void LSEvaluateDetailCell::informationBtnClick(QPushButton* button) {
    // A change from good to bad during an edit gives two reports, first grade 1 with the text and
    // then grade 3 with the same text; the later one stands.
    endEditing();
    if (button == m_selectedBtn) {
        // The click has just unchecked the chosen grade; checking it again keeps one grade chosen,
        // and with nothing changed there is nothing to report.
        button->setChecked(true);
        return;
    }
    for (QPushButton* grade : {m_gBtn, m_mBtn, m_bBtn})
        grade->setChecked(grade == button);
    m_selectedBtn = button;
    if (m_stateInfoChanged) m_stateInfoChanged(this, gradeIndex(), m_textfeild->toPlainText());
}

void LSEvaluateDetailCell::evaluateBtnClick() {
    endEditing();
    // The title tells whether the row is open, as setStateDic wrote it. The edit has ended above,
    // so the page has stored the text by the time it is asked to submit.
    if (m_clickBtnBlock) m_clickBtnBlock(this, m_evaluateBtn->text() == kOpenTitle);
}

void LSEvaluateDetailCell::beginEditing() {
    // Focus and typing both lead here; only the first of them is reported.
    if (m_editing) return;
    m_editing = true;
    if (m_stateEidting) m_stateEidting(this, true);
}

void LSEvaluateDetailCell::endEditing() {
    // When the field has the focus, clearFocus calls this method again through the event filter.
    // That inner call makes the reports and lowers the flag, and the outer one stops at the next
    // line, so each report goes out once.
    m_textfeild->clearFocus();
    if (!m_editing) return;
    m_editing = false;
    if (m_stateEidting) m_stateEidting(this, false);
    if (m_stateInfoChanged) m_stateInfoChanged(this, gradeIndex(), m_textfeild->toPlainText());
}

// A person's change: an emoji in the text takes the last composed character away, once and whole
// (never half a surrogate pair); that deletion is not a change of its own.
void LSEvaluateDetailCell::textChanged() {
    if (!m_filling) {
        beginEditing();
        const QString text = m_textfeild->toPlainText();
        if (PVValidatieTool::stringContainsEmoji(text)) {
            // Setting the shortened text emits textChanged again; with the flag up that inner call
            // only refreshes the placeholder.
            m_filling = true;
            m_textfeild->setPlainText(TextUnits::withoutLastComposed(text));
            // setPlainText leaves the cursor at the start, where further typing would go before
            // the text.
            m_textfeild->moveCursor(QTextCursor::End);
            m_filling = false;
        }
    }
    m_placeholderLabel->setText(m_textfeild->toPlainText().isEmpty() ? kPlaceholder : QString());
}

bool LSEvaluateDetailCell::eventFilter(QObject* watched, QEvent* event) {
    if (isWatched(watched, m_textfeild)) {
        if (event->type() == QEvent::FocusIn) beginEditing();
        if (event->type() == QEvent::FocusOut) endEditing();
    }
    // The event is only observed and goes on, so the field still handles its own focus.
    return TableViewCell::eventFilter(watched, event);
}

void LSEvaluateDetailCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    // An edit still marked as running is dropped without a report, so that the old text is not
    // stored under whichever row the cell shows next.
    m_editing = false;
    m_selectedBtn = nullptr;
    for (QPushButton* grade : {m_gBtn, m_mBtn, m_bBtn})
        grade->setChecked(false);
}
