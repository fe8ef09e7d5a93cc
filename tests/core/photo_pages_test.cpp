// The crop page and the picture viewer, driven as a person would: the square's start, zoom and
// move, the result's size and content, one save per press, and the ways it ends with nothing or
// with the picture as it came; the viewer's spinner, failure and picture.
#include <QBuffer>
#include <QCoroSignal>
#include <QImageReader>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "core/api/api_error.h"
#include "core/i18n/translate.h"
#include "core/photos/image_viewer_page.h"
#include "core/photos/photo_crop_page.h"
#include "core/photos/zoom_pan_view.h"
#include "core/shell/navigator.h"
#include "core/theme/theme_controller.h"
#include "core/ui/busy_spinner.h"
#include "core/ui/image_bytes.h"
#include "core/ui/theme_label.h"
#include "support/fresh_device.h"
#include "support/stand_in.h"

using namespace zamo;

namespace {

// Three bands along the longer side: red, green, blue.
QByteArray bandsPng(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    const bool tall = size.height() > size.width();
    // The division drops the remainder, so each band is painted 3 pixels longer and the next one
    // covers the excess. For 40x30 the band is 13 and three make 39; the last starts at 26 and
    // reaches past 40, so no column is left unpainted.
    const int band = (tall ? size.height() : size.width()) / 3;
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
    for (int i = 0; i < 3; ++i) {
        const QRect r = tall ? QRect(0, i * band, size.width(), band + 3)
                             : QRect(i * band, 0, band + 3, size.height());
        p.fillRect(r, colours[i]);
    }
    // The painter has to let go of the image before the image is read for encoding.
    p.end();
    return encodePng(image);
}

// Bytes that cannot be read give a null image, whose size matches none of the sizes expected here.
QImage decoded(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    return QImageReader(&buffer).read();
}

// Each channel may be off by up to 39 of 255, which leaves room for scaling and smoothing but
// still tells the three bands, white and black apart.
bool near(QColor c, QColor want) {
    return qAbs(c.red() - want.red()) < 40 && qAbs(c.green() - want.green()) < 40 &&
           qAbs(c.blue() - want.blue()) < 40;
}

// The crop page opened through the navigator, as a caller opens it.
struct Cropping {
    // "started" tells a crop that was never opened from one still running, which cleanup() needs.
    // An empty result after "done" means the person backed out.
    bool started = false;
    bool done = false;
    std::optional<QByteArray> result;
};

// The task runs at once up to its first wait and then returns to the test, which drives the page
// while the crop is pending. The bytes are taken by value so that they live as long as the
// coroutine; "out" is written after the wait and must outlive it. "done" is set last, so whoever
// sees it can read the result.
QCoro::Task<> crop(QWidget* context, QByteArray bytes, bool itemMode, Cropping* out) {
    out->started = true;
    out->result = co_await openPhotoCropper(context, bytes, itemMode);
    out->done = true;
}

// What a loader waits on, until the test lets it go on.
class Gate : public QObject {
    Q_OBJECT
Q_SIGNALS:
    // An emission is not kept for later: the loader must already be waiting when the test emits
    // this, or it would wait for ever.
    void opened();
};

}  // namespace

// Each case starts with a single "caller" page on the navigator, so a depth of 1 means that the
// page under test has closed. The crop results are members, not locals, because a failed QVERIFY
// returns from the case at once while its crop may still be running.
class PhotoPagesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Navigator::setTransitionsEnabled(false); }

    void init() {
        sandbox_ = test::freshDevice();
        nav_ = std::make_unique<Navigator>();
        nav_->resize(480, 800);
        nav_->push(new test::StandIn("caller"));
        nav_->show();
        // Clearing these is possible only because cleanup() has waited for the last case's crops
        // to end.
        cropping_ = {};
        other_ = {};
    }
    // A crop still open ends here, while the result it writes to is alive.
    void cleanup() {
        // Dropping the navigator takes the open page with it, which is what ends a pending crop;
        // the waits below would run out if they came first. A crop that was never started passes
        // at once.
        nav_.reset();
        QTRY_VERIFY(!cropping_.started || cropping_.done);
        QTRY_VERIFY(!other_.started || other_.done);
    }

    // The side depends on the mode alone, 512 for a face and 960 for an item: even the 40x30
    // picture is scaled up to it.
    void resultIsSquareAtTheModesSide_data() {
        QTest::addColumn<bool>("itemMode");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<int>("side");
        QTest::newRow("face, portrait") << false << false << QSize(600, 900) << 512;
        QTest::newRow("face, landscape") << false << false << QSize(1200, 500) << 512;
        QTest::newRow("face, tiny") << false << false << QSize(40, 30) << 512;
        QTest::newRow("item, portrait") << true << false << QSize(600, 900) << 960;
        QTest::newRow("item, landscape") << true << false << QSize(1200, 500) << 960;
        QTest::newRow("item whole, landscape") << true << true << QSize(1200, 500) << 960;
    }
    void resultIsSquareAtTheModesSide() {
        QFETCH(bool, itemMode);
        QFETCH(bool, whole);
        QFETCH(QSize, picture);
        QFETCH(int, side);
        Cropping& c = cropping_;
        crop(nav_->current(), bandsPng(picture), itemMode, &c);
        PhotoCropPage* page = openedPage();
        QVERIFY(page);
        if (whole) QTest::mouseClick(button("cropWholePhoto"), Qt::LeftButton);
        QTest::mouseClick(button("photoCropUse"), Qt::LeftButton);
        QTRY_VERIFY(c.done);
        QVERIFY(c.result);
        const QImage out = decoded(*c.result);
        QCOMPARE(out.size(), QSize(side, side));
        // The middle band shows in the middle; the guide is not part of the picture.
        QVERIFY(near(out.pixelColor(side / 2, side / 2), Qt::green));
        QVERIFY(!near(out.pixelColor(2, 2), Qt::black));
        // 1200x500 scaled to 960 wide is 400 high, which leaves bars of (960 - 400) / 2 = 280 rows
        // above and below; row 3 lies in the upper one.
        if (whole) QVERIFY(near(out.pixelColor(side / 2, 3), Qt::white));  // letterboxed
        QCOMPARE(nav_->depth(), 1);
    }

    // A portrait fills the square with its width and shows its middle; a landscape with its
    // height; the whole photo starts where it lies.
    void startPositions_data() {
        QTest::addColumn<bool>("itemMode");
        QTest::addColumn<QSize>("picture");
        QTest::newRow("portrait") << false << QSize(600, 900);
        QTest::newRow("landscape") << true << QSize(1200, 500);
    }
    void startPositions() {
        QFETCH(bool, itemMode);
        QFETCH(QSize, picture);
        Cropping& c = cropping_;
        crop(nav_->current(), bandsPng(picture), itemMode, &c);
        PhotoCropPage* page = openedPage();
        QVERIFY(page);
        const qreal f = page->frameSide();
        QCOMPARE(f,
                 PhotoCropPage::frameSideFor(page->findChild<QWidget*>("photoCropBody")->size()));
        // A reference to the view's own state, not a copy: the checks after the click below read
        // the new values through it.
        const ZoomPan& z = page->view()->zoomPan();
        QCOMPARE(z.zoom(), 1.0);
        // The shorter side fits the square and the longer one hangs over equally at both ends.
        // With a square of 400, 600x900 becomes 400x600 and starts at y = -(600 - 400) / 2 = -100.
        if (picture.height() > picture.width()) {
            QCOMPARE(z.content().width(), f);
            QCOMPARE(z.offset().x(), 0.0);
            QCOMPARE(z.offset().y(), -(z.content().height() - f) / 2);
        } else {
            QCOMPARE(z.content().height(), f);
            QCOMPARE(z.offset().y(), 0.0);
            QCOMPARE(z.offset().x(), -(z.content().width() - f) / 2);
        }
        if (itemMode) {
            QTest::mouseClick(button("cropWholePhoto"), Qt::LeftButton);
            QVERIFY(page->wholePhoto());
            // With the whole photo the content is the full square, margins included, so there is
            // nothing left to shift.
            QCOMPARE(z.content(), QSizeF(f, f));
            QCOMPARE(z.offset(), QPointF(0, 0));
        }
    }

    // Zoom by keys and wheel between 1 and 5, drag to move; a change of mode or of the
    // window's size starts afresh.
    void zoomMoveAndReset() {
        Cropping& c = cropping_;
        crop(nav_->current(), bandsPng({900, 600}), true, &c);
        PhotoCropPage* page = openedPage();
        QVERIFY(page);
        ZoomPanView* view = page->view();
        const ZoomPan& z = view->zoomPan();
        // More presses than are needed, so that it is the limit that stops the zoom at 5.
        for (int i = 0; i < 20; ++i) QTest::keyClick(page, Qt::Key_Plus);
        QCOMPARE(z.zoom(), 5.0);
        QTest::keyClick(page, Qt::Key_Minus);
        QCOMPARE(z.zoom(), 4.0);
        // A copy, as z changes with the drag. The drag is made at zoom 4 because at zoom 1 this
        // picture is just as high as the square, and the 10 pixels upwards would be held back.
        const QPointF before = z.offset();
        QTest::mousePress(view, Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseMove(view, QPoint(130, 90));
        QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(130, 90));
        QCOMPARE(z.offset(), before + QPointF(30, -10));
        // The turn is -1200, ten notches of 120 each, enough to reach the lower limit from 4.
        QWheelEvent wheel(QPointF(50, 50), view->mapToGlobal(QPointF(50, 50)), {}, {0, -1200},
                          Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &wheel);
        QCOMPARE(z.zoom(), 1.0);

        // Zoomed in first, so that the return to 1 can be seen; the same is done before the
        // resize.
        QTest::keyClick(page, Qt::Key_Plus);
        QTest::mouseClick(button("cropWholePhoto"), Qt::LeftButton);
        QCOMPARE(z.zoom(), 1.0);
        QTest::keyClick(page, Qt::Key_Plus);
        const int side = page->frameSide();
        nav_->resize(420, 800);
        // The new size reaches the page through events, so the zoom is read only after the square
        // has changed.
        QTRY_VERIFY(page->frameSide() != side);
        QCOMPARE(z.zoom(), 1.0);
        QCOMPARE(z.view(), QSizeF(page->frameSide(), page->frameSide()));
    }

    void useTwiceSavesOnce() {
        Cropping& c = cropping_;
        crop(nav_->current(), bandsPng({600, 900}), false, &c);
        PhotoCropPage* page = openedPage();
        QVERIFY(page);
        int encoded = 0;
        // Counts the encodings and otherwise does the usual work, so that a second save would show
        // even if its result were dropped.
        page->setEncoder([&encoded](const QImage& image) {
            ++encoded;
            return encodePng(image);
        });
        QSignalSpy cropped(page, &PhotoCropPage::cropped);
        QPushButton* use = button("photoCropUse");
        QTest::mouseClick(use, Qt::LeftButton);
        // Checked straight after the click, without waiting: the buttons must be locked before
        // control returns to the event loop, or a quick second press could start another save.
        QCOMPARE(use->text(), zamo::tr("Saving…"));
        QVERIFY(!use->isEnabled());
        QVERIFY(!button("photoCropCancel")->isEnabled());
        QTest::mouseClick(use, Qt::LeftButton);
        QTest::keyClick(use, Qt::Key_Space);
        QTRY_VERIFY(c.done);
        QCOMPARE(encoded, 1);
        QCOMPARE(cropped.count(), 1);
    }

    // The upload goes on with the picture as it came: when the square cannot be encoded, and
    // when the bytes do not decode at all (at once, without a spinner left standing).
    void failuresGiveThePictureAsItCame() {
        const QByteArray bytes = bandsPng({600, 900});
        Cropping& c = cropping_;
        crop(nav_->current(), bytes, false, &c);
        PhotoCropPage* page = openedPage();
        QVERIFY(page);
        // An empty array is how an encoder reports failure; the caller then gets the original
        // bytes, not an empty result.
        page->setEncoder([](const QImage&) { return QByteArray(); });
        QTest::mouseClick(button("photoCropUse"), Qt::LeftButton);
        QTRY_VERIFY(c.done);
        QVERIFY(c.result == bytes);

        const QByteArray garbage("\xFF\xD8\xFF\xE0 not a picture");
        // A second record, since cleanup() watches both. openedPage() is not called for this crop,
        // because the page may close before it could be seen.
        Cropping& g = other_;
        crop(nav_->current(), garbage, true, &g);
        QTRY_VERIFY(g.done);
        QVERIFY(g.result == garbage);
        QCOMPARE(nav_->depth(), 1);
    }

    void cancelAndBackGiveNothing_data() {
        QTest::addColumn<QString>("control");
        QTest::newRow("Cancel") << "photoCropCancel";
        QTest::newRow("Back") << "photoCropBack";
    }
    void cancelAndBackGiveNothing() {
        QFETCH(QString, control);
        Cropping& c = cropping_;
        crop(nav_->current(), bandsPng({600, 900}), false, &c);
        QVERIFY(openedPage());
        QTest::mouseClick(button(control), Qt::LeftButton);
        QTRY_VERIFY(c.done);
        // No result at all, unlike a failure, which gives the picture back: the caller can tell
        // "stop" from "go on with the original".
        QVERIFY(!c.result);
    }

    // A window too low for the square still gives a square of at least 1, and the result keeps
    // its size.
    void lowWindowKeepsASquare() {
        // The square is 32 less than the width when the height allows it: 400 gives 368. At
        // 300x150 the height leaves no room and the lower bound of 1 takes over.
        QCOMPARE(PhotoCropPage::frameSideFor({400, 800}), 368);
        QCOMPARE(PhotoCropPage::frameSideFor({300, 150}), 1);
        QCOMPARE(PhotoCropPage::frameSideFor({0, 0}), 1);
        nav_->resize(300, 120);
        Cropping& c = cropping_;
        crop(nav_->current(), bandsPng({600, 900}), false, &c);
        PhotoCropPage* page = openedPage();
        QVERIFY(page);
        QVERIFY(page->frameSide() >= 1);
        QTest::mouseClick(button("photoCropUse"), Qt::LeftButton);
        QTRY_VERIFY(c.done);
        QVERIFY(c.result);
        // The output size comes from the mode and not from the square on the screen, however small
        // that is.
        QCOMPARE(decoded(*c.result).size(), QSize(512, 512));
    }

    void viewerShowsTheLoadersFailure_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("am") << "am";
    }
    void viewerShowsTheLoadersFailure() {
        QFETCH(QString, language);
        setAppLanguage(language);
        auto* page = new ImageViewerPage("Papers", []() -> QCoro::Task<QByteArray> {
            throw ApiError("Could not open the file (404)", 404);
            // Never reached, but it makes the lambda a coroutine. Without it the error would be
            // thrown straight out of the call instead of being kept in the task for whoever awaits
            // it.
            co_return QByteArray();
        });
        nav_->push(page);
        QTRY_VERIFY(!page->isLoading());
        auto* failure = page->findChild<ThemeLabel*>("imageViewerFailure");
        QVERIFY(failure->isVisible());
        QCOMPARE(failure->text(), QString("Could not open the file (404)"));
        QVERIFY(!page->view()->isVisible());

        // Here the loader succeeds and the decoding fails, so the words are the page's own and
        // follow the language, while the loader's message above is shown as it came.
        auto* broken = new ImageViewerPage(
            "Papers", []() -> QCoro::Task<QByteArray> { co_return QByteArray("not a picture"); });
        nav_->push(broken);
        QTRY_VERIFY(!broken->isLoading());
        QCOMPARE(broken->findChild<ThemeLabel*>("imageViewerFailure")->text(),
                 zamo::tr("This picture cannot be shown."));
        // init() does not set the language in this class, so the case puts it back itself.
        setAppLanguage("en");
    }

    // A spinner while the loader runs, then the picture centred, zoomed up to 6 times.
    void viewerShowsThePicture() {
        Gate gate;
        bool released = false;
        auto* page = new ImageViewerPage("Papers", [&] {
            // The coroutine gets its pointers as parameters, which are copied into its frame.
            // Captures would stay in the lambda object, a temporary that is gone by the time the
            // gate opens.
            return [](Gate* g, bool* opened) -> QCoro::Task<QByteArray> {
                co_await qCoro(g, &Gate::opened);
                *opened = true;
                co_return bandsPng({300, 200});
            }(&gate, &released);
        });
        nav_->push(page);
        // Gives the page a turn of the event loop, so that the loader is waiting at the gate
        // before the signal is sent.
        QCoreApplication::processEvents();
        QVERIFY(page->isLoading());
        QVERIFY(page->findChild<BusySpinner*>()->isVisible());
        Q_EMIT gate.opened();
        QTRY_VERIFY(!page->isLoading());
        // Shows that loading ended by way of the gate and not before it.
        QVERIFY(released);
        ZoomPanView* view = page->view();
        QVERIFY(view->isVisible());
        QVERIFY(page->failure().isEmpty());
        for (int i = 0; i < 30; ++i) QTest::keyClick(page, Qt::Key_Plus);
        QCOMPARE(view->zoomPan().zoom(), 6.0);
        QTest::keyClick(page, Qt::Key_Escape);
        QTRY_COMPARE(nav_->depth(), 1);
    }

private:
    // The crop page the navigator shows once it has decoded its picture.
    PhotoCropPage* openedPage() {
        // Null when another page is on top or when the view has no size after two turns of the
        // event loop. Callers must check it before they press anything, as the square is not laid
        // out until then.
        auto* page = qobject_cast<PhotoCropPage*>(nav_->current());
        if (!page) return nullptr;
        QCoreApplication::processEvents();
        if (page->view()->zoomPan().view().isEmpty()) QCoreApplication::processEvents();
        return page->view()->zoomPan().view().isEmpty() ? nullptr : page;
    }
    // Looks only in the page on top at the time of the call, and gives null if that page has no
    // such button.
    QPushButton* button(const QString& name) {
        return nav_->current()->findChild<QPushButton*>(name);
    }

    std::unique_ptr<test::SettingsSandbox> sandbox_;
    std::unique_ptr<Navigator> nav_;
    // As the last members these would be destroyed before nav_, whose open crop writes to them;
    // that is why cleanup() empties nav_ itself.
    Cropping cropping_, other_;
};

QTEST_MAIN(PhotoPagesTest)
#include "photo_pages_test.moc"
