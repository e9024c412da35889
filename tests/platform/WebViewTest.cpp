#include "platform/services/WebView.h"
#include "support/TestSupport.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The web view on its own: what it reports for local pages, pictures and addresses it cannot load.
class WebViewTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QUrl file(const QString& name) const { return QUrl::fromLocalFile(m_dir.filePath(name)); }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QVERIFY(TestSupport::writeFile(
            m_dir.filePath("titled.html"),
            "<html><head><title>公告</title></head><body><p>停水通知</p></body></html>"));
        QVERIFY(TestSupport::writeFile(m_dir.filePath("untitled.html"),
                                       "<html><body><p>没有标题</p></body></html>"));
    }
    void init() { TestSupport::freshState(); }

    // A finished load gives the page's own title to "document.title" ("" without one, never the
    // address) and its text; other scripts give "".
    void finishedPages_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("titled") << "titled.html"
                                << "公告"
                                << "停水通知";
        QTest::newRow("untitled") << "untitled.html"
                                  << ""
                                  << "没有标题";
    }
    void finishedPages() {
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(QString, text);
        WebView view;
        view.resize(320, 480);
        QSignalSpy started(&view, &WebView::didStartLoad);
        QSignalSpy finished(&view, &WebView::didFinishLoad);
        QSignalSpy failed(&view, &WebView::didFailLoadWithError);
        view.loadRequest(file(name));
        QCOMPARE(started.size(), 1);
        QVERIFY(view.isLoading());
        QVERIFY(finished.wait(10000));
        QVERIFY(!view.isLoading());
        QCOMPARE(view.stringByEvaluatingJavaScriptFromString(QStringLiteral("document.title")), title);
        QCOMPARE(view.stringByEvaluatingJavaScriptFromString(QStringLiteral("location.href")), QString());
        QCOMPARE(view.plainText().trimmed(), text);
        QCOMPARE(failed.size(), 0);
    }

    // A picture of the app's resources, fitted to the view's width, loads as a page.
    void resourcePicture() {
        WebView view;
        view.resize(320, 480);
        view.setScalesPageToFit(true);
        QSignalSpy finished(&view, &WebView::didFinishLoad);
        QSignalSpy failed(&view, &WebView::didFailLoadWithError);
        view.loadResource(QStringLiteral("superBind.jpg"));
        QVERIFY(finished.wait(10000));
        QCOMPARE(failed.size(), 0);
        QCOMPARE(view.url(), QUrl(QStringLiteral("qrc:/images/superBind.jpg")));
    }

    // What cannot be loaded fails with the phone's code, after the start.
    void failures_data() {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<int>("code");
        QTest::newRow("missing file") << QUrl::fromLocalFile("/nonexistent/page.html") << -1100;
        QTest::newRow("other scheme") << QUrl("ftp://127.0.0.1/page.html") << -1002;
    }
    void failures() {
        QFETCH(QUrl, url);
        QFETCH(int, code);
        WebView view;
        QSignalSpy started(&view, &WebView::didStartLoad);
        QSignalSpy failed(&view, &WebView::didFailLoadWithError);
        view.loadRequest(url);
        QCOMPARE(started.size(), 1);
        QCOMPARE(failed.size(), 0);
        QVERIFY(failed.wait(5000));
        QCOMPARE(failed.first().first().toInt(), code);
        QVERIFY(!view.isLoading());
    }

    // A load replaced by a newer one ends without a report; the newer one's page is the one read.
    void replacedLoad() {
        WebView view;
        QSignalSpy finished(&view, &WebView::didFinishLoad);
        QSignalSpy failed(&view, &WebView::didFailLoadWithError);
        view.loadRequest(file("untitled.html"));
        view.loadRequest(file("titled.html"));
        QVERIFY(finished.wait(10000));
        QCOMPARE(view.plainText().trimmed(), QStringLiteral("停水通知"));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(failed.size(), 0);
    }
};

NW_TEST(WebViewTest)
#include "WebViewTest.moc"
