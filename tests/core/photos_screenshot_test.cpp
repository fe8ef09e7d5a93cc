// Renders the picture pages in Amharic and English for a person to look at (PNG files in
// ZAMO_SCREENSHOT_DIR when it is set): the crop page with the face guide, and in item mode
// filling the square and showing the whole photo; the viewer with a picture and with a failure.
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include "core/api/api_error.h"
#include "core/i18n/translate.h"
#include "core/photos/image_viewer_page.h"
#include "core/photos/photo_crop_page.h"
#include "core/photos/zoom_pan_view.h"
#include "core/shell/navigator.h"
#include "core/theme/theme_controller.h"
#include "core/ui/app_fonts.h"
#include "core/ui/image_bytes.h"
#include "support/fresh_device.h"
#include "support/screenshot.h"
#include "support/stand_in.h"

using namespace zamo;

namespace {

// A portrait-ish scene: sky, ground and a round face in the middle.
QByteArray scenePng(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(0x7F, 0xB8, 0xE6));
    sky.setColorAt(1, QColor(0x3E, 0x8E, 0x5A));
    p.fillRect(image.rect(), sky);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0xC6, 0x8B, 0x5A));
    p.setPen(Qt::NoPen);
    // A quarter of the shorter side: 900x1200 gives 225, so the face is 450 wide and, at 1.2 times
    // that, 540 high, which leaves background around it in a centred square.
    const qreal r = qMin(size.width(), size.height()) / 4.0;
    p.drawEllipse(QPointF(size.width() / 2.0, size.height() / 2.0), r, r * 1.2);
    p.end();
    return encodePng(image);
}

}  // namespace

class PhotosScreenshotTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        // Fonts and theme are loaded once, before any page is built, because the pictures are
        // meant to show them.
        loadAppFonts();
        applyAppTheme();
        Navigator::setTransitionsEnabled(false);
    }
    void init() { sandbox_ = test::freshDevice(); }

    void cropPage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("mode");
        // Three modes in two languages give six rows, with tags such as "face-en".
        for (const char* language : {"en", "am"})
            for (const char* mode : {"face", "fill", "whole"})
                QTest::newRow(qPrintable(QString("%1-%2").arg(mode, language))) << language << mode;
    }
    void cropPage() {
        QFETCH(QString, language);
        QFETCH(QString, mode);
        // Set before the pages are built, so that their texts are made in this language.
        setAppLanguage(language);
        Navigator nav;
        nav.resize(480, 820);
        nav.push(new test::StandIn("caller"));
        // "fill" and "whole" both open in item mode; the click further down is what sets them
        // apart.
        auto* page = new PhotoCropPage(scenePng({900, 1200}), mode != "face");
        nav.push(page, "photoCrop");
        nav.show();
        // The view gets its size only once the picture is laid out; a shot taken earlier would
        // show the page without it.
        QTRY_VERIFY(!page->view()->zoomPan().view().isEmpty());
        if (mode == "whole")
            QTest::mouseClick(page->findChild<QPushButton*>("cropWholePhoto"), Qt::LeftButton);
        test::saveShot(&nav, "photo-crop-" + mode + "-" + language);
        // The language belongs to the whole application, and init() does not reset it here.
        setAppLanguage("en");
    }

    void viewer_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("fails");
        for (const char* language : {"en", "am"}) {
            QTest::newRow(qPrintable(QString("picture-%1").arg(language))) << language << false;
            QTest::newRow(qPrintable(QString("failure-%1").arg(language))) << language << true;
        }
    }
    void viewer() {
        QFETCH(QString, language);
        QFETCH(bool, fails);
        setAppLanguage(language);
        Navigator nav;
        nav.resize(800, 600);
        nav.push(new test::StandIn("caller"));
        const QString title = language == "am" ? "የአበበ ሰነዶች" : "Abebe's papers";
        auto* page = new ImageViewerPage(title, [fails] {
            // The flag is passed as a parameter, so it is copied into the coroutine and does not
            // depend on the lambda that captured it.
            return [](bool failing) -> QCoro::Task<QByteArray> {
                if (failing)
                    throw ApiError(
                        zamo::tr("Could not open the file ({status})", {{"status", "404"}}), 404);
                // Also what makes the lambda a coroutine, so the error above travels in the task
                // and the page shows it as a failed load.
                co_return scenePng({1200, 900});
            }(fails);
        });
        nav.push(page, "imageViewer");
        nav.show();
        // Loading ends for a failure as well as for a picture, so one wait serves both rows.
        QTRY_VERIFY(!page->isLoading());
        test::saveShot(&nav,
                       QString("image-viewer-%1-%2").arg(fails ? "failure" : "picture", language),
                       {title});
        setAppLanguage("en");
    }

private:
    // Replaced by init() for each case, so a page finds nothing that the case before it stored.
    std::unique_ptr<test::SettingsSandbox> sandbox_;
};

QTEST_MAIN(PhotosScreenshotTest)
#include "photos_screenshot_test.moc"
