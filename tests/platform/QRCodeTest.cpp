/*
 * Makes QR pictures and has zbar read them back, so the check is on what a scanner would see and
 * not on the encoder's own data. Other tests look at the size, the sharpness of the pixels and the
 * input that gives no picture.
 */
#include "platform/ui/views/QRCode.h"
#include "support/TestSupport.h"

#include <QTest>
#include <zbar.h>

namespace {
// What zbar reads in a grey-scale picture (on a white border, as a screen shows it).
QStringList decoded(const QImage& picture) {
    // Leaves 20 white pixels on each side, so a picture 154 wide becomes 194 wide.
    QImage padded(picture.width() + 40, picture.height() + 40, QImage::Format_Grayscale8);
    padded.fill(255);
    for (int y = 0; y < picture.height(); ++y)
        memcpy(padded.scanLine(y + 20) + 20, picture.constScanLine(y), size_t(picture.width()));
    QByteArray raw;
    // Rows are copied one by one because QImage pads each to a multiple of four bytes: 194 pixels
    // take 196 bytes. zbar expects them without gaps, and copying the whole buffer would shift
    // each row by two more bytes.
    for (int y = 0; y < padded.height(); ++y)
        raw.append(reinterpret_cast<const char*>(padded.constScanLine(y)), padded.width());
    zbar::ImageScanner scanner;
    // Switches all code types off first, then QR on; the other order would switch QR off again.
    scanner.set_config(zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    scanner.set_config(zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
    // Y800 is one grey byte per pixel. The image points into raw, which therefore has to stay
    // alive while it is scanned.
    zbar::Image image(unsigned(padded.width()), unsigned(padded.height()), "Y800", raw.constData(),
                      static_cast<unsigned long>(raw.size()));
    scanner.scan(image);
    QStringList texts;
    for (auto symbol = image.symbol_begin(); symbol != image.symbol_end(); ++symbol)
        texts << QString::fromUtf8(symbol->get_data().c_str());
    image.set_data(nullptr, 0);
    return texts;
}
} // namespace

// QR pictures: what they carry, read back by a decoder, and their size and look.
class QRCodeTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void carriesTheText_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("card password") << "802612345678";
        QTest::newRow("eleven characters") << "80261135005";
        QTest::newRow("Chinese") << "卡券密码：8026";
    }
    void carriesTheText() {
        QFETCH(QString, text);
        const QImage picture = QRCode::image(text, QRCode::Level::M, 154);
        QVERIFY(!picture.isNull());
        // Checked before decoding, since decoded copies one byte per pixel and needs this format.
        QCOMPARE(picture.format(), QImage::Format_Grayscale8);
        QCOMPARE(decoded(picture), QStringList{text});
    }

    // Scaled by the smaller of 154 / width and 154 / height, without interpolation: only black and
    // white pixels, 154 wide.
    void scaledSharp() {
        const QImage modules = QRCode::modules("802612345678", QRCode::Level::M);
        QCOMPARE(modules.width(), 21 + 2); // version 1 and the margin
        // 154 / 23 is about 6.7, so modules cannot all be equally wide. Smooth scaling would put
        // grey pixels at their edges, which the loop below looks for.
        const QImage picture = QRCode::image("802612345678", QRCode::Level::M, 154);
        QCOMPARE(picture.size(), QSize(154, 154));
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const int grey = qGray(picture.pixel(x, y));
                if (grey != 0 && grey != 255)
                    QFAIL(qPrintable(QStringLiteral("grey %1 at %2,%3").arg(grey).arg(x).arg(y)));
            }
    }

    void nothingToEncode() {
        // No text or no size gives a null image, which callers can test with isNull.
        QVERIFY(QRCode::image(QString(), QRCode::Level::M, 154).isNull());
        QVERIFY(QRCode::image("8026", QRCode::Level::M, 0).isNull());
    }
};

NW_TEST(QRCodeTest)
#include "QRCodeTest.moc"
