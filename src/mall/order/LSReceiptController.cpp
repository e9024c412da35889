/*
 * Runs a form that turns a chosen category and a typed title into one invoice map and hands it to
 * a callback. The views are built once in code; each appearance then restores an invoice given
 * beforehand and loads the categories again. A successful reply replaces the stored list, from
 * which the radio rows and the positions of everything below them are rebuilt. A tap records both
 * the button and its category, and submitting needs the two together with a title that is not
 * blank. Leaving by the cancel button or the back drag goes through a question whose "yes" runs
 * the same checks as submitting.
 */
#include "LSReceiptController.h"

#include "mall/member/MallPageSupport.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/LatestRequest.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TextUnits.h"
#include "platform/foundation/Values.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/controls/AlertController.h"
#include "platform/ui/controls/GestureRecognizer.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/controls/TextFieldNotifications.h"
#include "platform/ui/controls/TextInputMode.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/navigation/BarButtonItem.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "shell/LSClassIfication.h"
#include "shell/LSRequestObj.h"
#include "ui/LSTextField.h"
#include "ui/PVValidatieTool.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace {
const QString kCancelButton = QStringLiteral("取消");
const QString kPrompt = QStringLiteral("提示");
const QString kYes = QStringLiteral("是");
const QString kNo = QStringLiteral("否");
const QString kSubmit = QStringLiteral("确定");
const QString kTypeCaption = QStringLiteral("发票类目");
const QString kTitleCaption = QStringLiteral("发票抬头");
const QString kTitlePlaceholder = QStringLiteral("个人或单位名称");
const QString kSuccessCode = QStringLiteral("000000");
const QColor kBackground = QColor::fromRgbF(0.97, 0.97, 0.97);
const QColor kCategoryText = QColor::fromRgbF(0.4, 0.4, 0.4);
const QColor kRed(242, 48, 48);
constexpr int kReceiptMargin = 15;
// Top of the first category row, and also the whole height of the type area while there are no
// categories.
constexpr int kListTop = 56;
constexpr int kListStep = 40;
constexpr int kRadioSize = 20;
constexpr int kRadioX = 23;
constexpr int kLabelX = 53;
constexpr int kTypeViewY = 10;
constexpr int kTitleViewHeight = 96;
constexpr int kFieldHeight = 40;
constexpr int kRemarkHeight = 40;
constexpr int kSubmitHeight = 44;

// The parent owns the label. It ends at y 38 (14 + 24), which keeps it clear of the title field at
// 44 and of the first category row at 56.
QLabel* sectionCaption(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(kReceiptMargin, 14, 200, 24);
    label->setFont(Font::systemFontOfSize(15));
    return label;
}

// The name serves both as object name and as the style's id selector, so the white stays on this
// widget and is not passed on to the labels and buttons inside it.
QWidget* whiteArea(QWidget* parent, const char* name) {
    auto* area = new QWidget(parent);
    area->setObjectName(QLatin1String(name));
    area->setAttribute(Qt::WA_StyledBackground);
    area->setStyleSheet(QStringLiteral("#%1 { background: white; }").arg(QLatin1String(name)));
    return area;
}
} // namespace

LSReceiptController::LSReceiptController(QObject* parent)
    : LSBaseViewController(parent) {}

LSReceiptController::~LSReceiptController() = default;

// Creates the views with their sizes; the vertical places of the title area, remark and button are
// left to layoutAreas, because they depend on the number of categories.
void LSReceiptController::loadView() {
    auto* view = new QWidget;
    view->resize(Screen::width(), Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    const int width = view->width();
    m_scrollView = new ScrollView(view);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    m_scrollView->setGeometry(view->rect());
    QWidget* content = m_scrollView->contentView();

    m_typeView = whiteArea(content, "typeView");
    m_typeView->setGeometry(0, kTypeViewY, width, kListTop);
    sectionCaption(m_typeView, kTypeCaption);

    m_titleView = whiteArea(content, "titleView");
    m_titleView->resize(width, kTitleViewHeight);
    sectionCaption(m_titleView, kTitleCaption);
    // One rectangle serves the frame picture and the text field. At a width of 375 it is 345 wide,
    // and the field, inset by 8 on each side, gets 329. The picture label is created first so that
    // it lies beneath the transparent field.
    const QRect field(kReceiptMargin, 44, width - 2 * kReceiptMargin, kFieldHeight);
    m_titleBackground = new QLabel(m_titleView);
    m_titleBackground->setObjectName(QStringLiteral("receiptTitleBackground"));
    m_titleBackground->setGeometry(field);
    m_receiptTitle = new LSTextField(m_titleView);
    m_receiptTitle->setObjectName(QStringLiteral("receiptTitle"));
    m_receiptTitle->setGeometry(field.adjusted(8, 0, -8, 0));
    m_receiptTitle->setFrame(false);
    m_receiptTitle->setPlaceholderText(kTitlePlaceholder);
    m_receiptTitle->setStyleSheet(QStringLiteral("background: transparent;"));

    m_remarkLabel = new QLabel(content);
    m_remarkLabel->setObjectName(QStringLiteral("remarkLabel"));
    m_remarkLabel->setWordWrap(true);
    m_remarkLabel->setFont(Font::systemFontOfSize(12));
    m_remarkLabel->setStyleSheet(QStringLiteral("color: %1;").arg(kCategoryText.name()));
    m_remarkLabel->resize(width - 2 * kReceiptMargin, kRemarkHeight);

    m_submitBtn = new QPushButton(kSubmit, content);
    m_submitBtn->setObjectName(QStringLiteral("submitBtn"));
    m_submitBtn->resize(width - 2 * kReceiptMargin, kSubmitHeight);
    m_submitBtn->setFocusPolicy(Qt::NoFocus);
    m_submitBtn->setFont(Font::systemFontOfSize(16));
    setView(view);
}

void LSReceiptController::viewDidLoad() {
    LSBaseViewController::viewDidLoad();
    setTitle(kTitle);
    view()->setAutoFillBackground(true);
    QPalette palette = view()->palette();
    palette.setColor(QPalette::Window, kBackground);
    view()->setPalette(palette);
    m_scrollView->setBackgroundColor(kBackground);

    m_receiptTitle->awakeFromNib();
    TextInputMode::watch(m_receiptTitle);
    // The frame is stretched to the size the label has at this moment, so loadView must have set
    // its geometry before; a later resize would need a new pixmap.
    m_titleBackground->setPixmap(Image::stretched(Image::named(QStringLiteral("bg_textField.png")),
                                                  QMargins(20, 5, 20, 5), m_titleBackground->size()));
    connect(m_receiptTitle, &QLineEdit::returnPressed, m_receiptTitle, &QWidget::clearFocus);
    m_remarkLabel->setText(kRemark);
    m_submitBtn->setStyleSheet(
        QStringLiteral("QPushButton { color: white; background: %1; border: none; border-radius: 2px; }")
            .arg(kRed.name()));
    connect(m_submitBtn, &QPushButton::clicked, this, [this] { submitAction(m_submitBtn); });

    // The usual back button would pop without asking, so it gives way to the cancel button, and
    // the back action set below leads to the same question.
    navigationItem()->setHidesBackButton(true);
    m_cancelBtn = new QPushButton(kCancelButton);
    m_cancelBtn->setObjectName(QStringLiteral("cancelBtn"));
    m_cancelBtn->setFixedSize(60, 30);
    m_cancelBtn->setFlat(true);
    m_cancelBtn->setFocusPolicy(Qt::NoFocus);
    m_cancelBtn->setStyleSheet(
        QStringLiteral("QPushButton { color: white; border: none; background: transparent; }"));
    connect(m_cancelBtn, &QPushButton::clicked, this, &LSReceiptController::cancelAction);
    setBackAction([this] { cancelAction(); }); // the drag back asks too
    navigationItem()->setRightBarButtonItem(BarButtonItem::withCustomView(m_cancelBtn, this));

    // A tap anywhere ends the title's editing; the controls under it still take their taps.
    auto* tap = new TapGestureRecognizer(view(), [this](GestureRecognizer*) {
        if (m_receiptTitle) m_receiptTitle->clearFocus();
    });
    tap->setCancelsTouchesInView(false);
    // Gives the form a valid layout before any reply: with an empty list the type area shows only
    // its caption.
    layoutAreas();
}

// Runs at each appearance, so a non-empty m_data overwrites the title and the choice each time
// before the categories are asked for.
void LSReceiptController::viewWillAppear(bool animated) {
    LSBaseViewController::viewWillAppear(animated);
    NotificationCenter::defaultCenter()->addObserver(
        this, TextFieldNotifications::kTextDidChange, [this](const Notification& notification) {
            // The notification is not tied to one field when it is registered, so changes in other
            // text fields have to be filtered out here.
            if (TextFieldNotifications::fieldOf(notification.object) == m_receiptTitle)
                textFiledEditChanged();
        });
    if (!m_data.isEmpty()) {
        m_receiptTitle->setText(Foundation::textOf(m_data.value(QStringLiteral("invoiceHead"))));
        // Restores only the data of the choice. The radio mark follows in buildCategoryList once a
        // category with the same invoiceType arrives, and until a button is marked createReceipt
        // refuses to submit.
        m_selectedReceiptType = {
            {QStringLiteral("invoiceType"), m_data.value(QStringLiteral("invoiceType"))},
            {QStringLiteral("invoiceName"), m_data.value(QStringLiteral("invoiceName"))},
        };
    }
    requestCategories();
}

// Ends the registration made in viewWillAppear, so that the two stay paired over repeated
// appearances and a hidden form does not react to text changes.
void LSReceiptController::viewDidDisappear(bool animated) {
    LSBaseViewController::viewDidDisappear(animated);
    NotificationCenter::defaultCenter()->removeObserver(this, TextFieldNotifications::kTextDidChange);
}

void LSReceiptController::requestCategories() {
    const QPointer<LSReceiptController> self(this);
    // Taking a new ticket makes the earlier ones outdated. The callback holds the ticket by value
    // and a guarded pointer to the form, since the reply may come after the form is gone.
    const LatestRequest::Ticket ticket = m_categoriesLoad.next();
    const QPointer<HttpClient> client = LSClassIfication::getReceiptType(
        kPath, [self, ticket](const QVariant& reply, const FailedRequest& failed) {
            // A reply to a load that a later appearance's took over is dropped.
            if (!self || !self->m_categoriesLoad.isNewest(ticket)) return;
            // Comes after the ticket check on purpose: an outdated reply must not take away the
            // indicator of the load that replaced it.
            ProgressHUD::dismiss(self);
            // Anything but a success (a refusal, a failed request) leaves the list as it is and is
            // told; a resident's cancel tells nothing (RequestOutcome).
            if (failed.isFailure()) {
                ProgressHUD::showError(MallPageSupport::kNetworkError, MallPageSupport::kErrorSeconds);
                return;
            }
            const QVariantMap envelope = reply.toMap();
            if (Foundation::describe(envelope.value(QStringLiteral("statusCode"))) != kSuccessCode) {
                ProgressHUD::showError(MallPageSupport::refusalText(envelope),
                                       MallPageSupport::kErrorSeconds);
                return;
            }
            // The list must be stored before the rows are built, because buildCategoryList,
            // layoutAreas and selectReceiptType all read m_dataArray by index.
            self->m_dataArray = Values::list(envelope, "data");
            self->buildCategoryList();
        });
    // The manager made for the read runs that one request.
    ProgressHUD::showWaitFor({client ? client->tasks().value(0) : nullptr}, MallPageSupport::kBusy, QString(),
                             this);
}

// Replaces all category rows with those of m_dataArray and marks the one that matches the invoice
// in m_data, if there is one.
void LSReceiptController::buildCategoryList() {
    for (const QPointer<QWidget>& old : std::as_const(m_categoryViews))
        if (old) old->deleteLater();
    m_categoryViews.clear();
    // The old buttons live on until the event loop deletes them, so the pointer is cleared by
    // hand; otherwise createReceipt could still find a checked button that belongs to the old
    // list.
    m_selectedBtn = nullptr;
    QIcon radio;
    radio.addPixmap(Image::named(QStringLiteral("cartMarkGrey.png")), QIcon::Normal, QIcon::Off);
    radio.addPixmap(Image::named(QStringLiteral("cartMarkRed@2x.png")), QIcon::Normal, QIcon::On);
    const QString chosenType = Foundation::textOf(m_data.value(QStringLiteral("invoiceType")));
    for (int index = 0; index < m_dataArray.size(); ++index) {
        const QVariantMap category = m_dataArray.at(index).toMap();
        const int y = kListTop + kListStep * index;
        auto* button = new QPushButton(m_typeView);
        // The tag carries the row's index to selectReceiptType: row 2 gets 12402, and taking off
        // kCategoryTag gives 2 again.
        Tag::set(button, kCategoryTag + index);
        button->setGeometry(kRadioX, y, kRadioSize, kRadioSize);
        button->setCheckable(true);
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setIcon(radio);
        button->setIconSize(QSize(kRadioSize, kRadioSize));
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
        connect(button, &QPushButton::clicked, this, [this, button] { selectReceiptType(button); });
        auto* label =
            new QLabel(Foundation::textOf(category.value(QStringLiteral("invoiceName"))), m_typeView);
        label->setGeometry(kLabelX, y, 200, kRadioSize);
        label->setStyleSheet(QStringLiteral("color: %1;").arg(kCategoryText.name()));
        // With no earlier invoice there is no type to compare, so no row starts out marked.
        if (!m_data.isEmpty() &&
            Foundation::textOf(category.value(QStringLiteral("invoiceType"))) == chosenType) {
            m_selectedBtn = button;
            button->setChecked(true);
        }
        // Qt does not show a child added to a parent that is already visible, so each new button
        // and label has to be shown explicitly.
        button->show();
        label->show();
        m_categoryViews << button << label;
    }
    layoutAreas();
}

// Stacks the areas from top to bottom, each placed from the one above, so the order of the moves
// matters. With three categories the type area is 56 + 40 * 2 + 20 + 12 = 168 high, the title area
// starts at 10 + 168 + 12 = 190, the remark at 306 and the button at 376. The "+ 1" is needed
// because QRect::bottom() is the last row inside the rectangle.
void LSReceiptController::layoutAreas() {
    const int count = int(m_dataArray.size());
    const int typeHeight = count > 0 ? kListTop + kListStep * (count - 1) + kRadioSize + 12 : kListTop;
    m_typeView->setGeometry(0, kTypeViewY, m_typeView->width(), typeHeight);
    m_titleView->move(0, m_typeView->geometry().bottom() + 1 + 12);
    const int width = view()->width();
    m_remarkLabel->move(kReceiptMargin, m_titleView->geometry().bottom() + 1 + 20);
    const int remarkBottom = m_remarkLabel->geometry().bottom() + 1;
    m_submitBtn->move(kReceiptMargin, remarkBottom + 30);
    // The 115 covers the gap of 30, the button's 44 and another 41 of free space below it.
    m_scrollView->setContentSize(QSizeF(width, remarkBottom + 115));
}

// Tapping the marked button again unchecks it while m_selectedBtn still points to it, which is why
// createReceipt also tests isChecked().
void LSReceiptController::selectReceiptType(QPushButton* sender) {
    // The tapped button has turned its own selection over; another one chosen before lets go.
    if (sender != m_selectedBtn) {
        if (m_selectedBtn) m_selectedBtn->setChecked(false);
        m_selectedBtn = sender;
    }
    // An index outside the list yields an empty map, which createReceipt treats as no choice.
    m_selectedReceiptType = m_dataArray.value(Tag::of(sender) - kCategoryTag).toMap();
}

void LSReceiptController::textFiledEditChanged() {
    // A simplified-Chinese composition still under way is cut once it ends.
    if (TextInputMode::primaryLanguage() == QLatin1String("zh-Hans") &&
        TextInputMode::hasMarkedText(m_receiptTitle))
        return;
    const QString text = m_receiptTitle->text();
    // The limit counts UTF-16 units, as QString::size() does, so an emoji usually takes two or
    // more of the 30. A text of exactly 30 is left alone, and setText is called only when
    // something has to be cut.
    if (text.size() > kMaxTitleLength) m_receiptTitle->setText(TextUnits::leftWhole(text, kMaxTitleLength));
}

void LSReceiptController::submitAction(QPushButton* sender) {
    createReceipt(sender);
}

// The button argument is not used, so the question in cancelAction can pass nullptr and still get
// the same checks.
void LSReceiptController::createReceipt(QPushButton*) {
    if (m_selectedReceiptType.isEmpty() || !m_selectedBtn || !m_selectedBtn->isChecked()) {
        LSRequestObj::showAlertViewWith(kChooseCategory);
        return;
    }
    const QString head = m_receiptTitle->text();
    // Blankness is only tested; the title goes into the invoice exactly as typed, with any spaces
    // around it.
    if (PVValidatieTool::isBlank(head)) {
        LSRequestObj::showAlertViewWith(kFillTitle);
        return;
    }
    const QString name = Foundation::textOf(m_selectedReceiptType.value(QStringLiteral("invoiceName")));
    // Copies just these keys, so other fields the server sent with the category do not reach the
    // receiver.
    const QVariantMap invoice{
        {QStringLiteral("invoiceType"), m_selectedReceiptType.value(QStringLiteral("invoiceType"))},
        {QStringLiteral("invoiceName"), m_selectedReceiptType.value(QStringLiteral("invoiceName"))},
        {QStringLiteral("invoiceHead"), head},
    };
    // The result is delivered before the pop, while the form is still on the navigation stack. A
    // form without a callback simply pops.
    if (m_receiptResult) m_receiptResult(invoice, name + QLatin1Char('\n') + head);
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

// Asks each time, whether or not anything was changed. "Yes" with an incomplete form shows
// createReceipt's message and does not pop; "no" pops without calling m_receiptResult.
void LSReceiptController::cancelAction() {
    AlertController* alert =
        AlertController::alertControllerWithTitle(kPrompt, kUnsaved, AlertController::Style::Alert);
    // The actions run later, when the form may already be gone, so they hold a guarded pointer and
    // test it.
    const QPointer<LSReceiptController> self(this);
    alert->addAction(AlertAction(kYes, AlertAction::Style::Default, [self] {
        if (self) self->createReceipt(nullptr);
    }));
    alert->addAction(AlertAction(kNo, AlertAction::Style::Default, [self] {
        if (self && self->navigationController())
            self->navigationController()->popViewControllerAnimated(true);
    }));
    presentViewController(alert, true);
}
