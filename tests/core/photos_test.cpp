// The upload's shrink over pictures made here (padded to the sizes that matter, so no megabytes
// live in the repository), the file picker's reduction, the crop guides as painted, and the
// move-and-zoom arithmetic the crop page and the viewer share.
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

#include "core/desktop/file_dialog_image_picker.h"
#include "core/photos/photo_upload.h"
#include "core/photos/zoom_pan.h"
#include "core/platform/platform.h"
#include "core/ui/crop_overlays.h"
#include "support/wait.h"

using namespace zamo;

namespace {

QByteArray encoded(const QImage& image, const char* format, int quality = 80) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(image);
    return out;
}

// A picture of two halves, red on the left and blue on the right, as stored.
QImage halves(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter(&image).fillRect(0, 0, size.width() / 2, size.height(), Qt::red);
    return image;
}

QImage noise(QSize size) {
    QImage image(size, QImage::Format_ARGB32);
    auto* rng = QRandomGenerator::global();
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) line[x] = rng->generate();
    }
    return image;
}

// A JPEG segment (marker FF `kind`) inserted after the start-of-image marker.
QByteArray withSegment(QByteArray jpeg, char kind, const QByteArray& payload) {
    const int length = int(payload.size()) + 2;
    QByteArray segment;
    segment += char(0xFF);
    segment += kind;
    segment += char(length >> 8);
    segment += char(length & 0xFF);
    segment += payload;
    return jpeg.insert(2, segment);
}

// The JPEG grown to exactly `total` bytes with comment segments.
QByteArray paddedTo(QByteArray jpeg, qsizetype total) {
    qsizetype rest = total - jpeg.size();
    while (rest > 0) {
        qsizetype take = qMin<qsizetype>(rest, 65537);
        if (rest - take > 0 && rest - take < 4) take -= 4;
        jpeg = withSegment(jpeg, char(0xFE), QByteArray(take - 4, 'x'));
        rest -= take;
    }
    return jpeg;
}

// An EXIF block whose only tag says "turn 90° clockwise to show" (orientation 6).
QByteArray exifTurnedClockwise() {
    return QByteArray("Exif\0\0", 6) + QByteArray("MM\0\x2A\0\0\0\x08", 8) +
           QByteArray("\0\x01", 2) + QByteArray("\x01\x12\0\x03\0\0\0\x01\0\x06\0\0", 12) +
           QByteArray(4, '\0');
}

QImage decoded(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    return reader.read();
}

QByteArray formatOf(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    return QImageReader(&buffer).format();
}

QImage painted(void (*paint)(QPainter&, qreal, qreal)) {
    QImage image(300, 300, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    paint(p, 300, 300);
    return image;
}

}  // namespace

class PhotosTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shrink_data() {
        QTest::addColumn<QByteArray>("picked");
        QTest::addColumn<bool>("unchanged");
        QTest::addColumn<QSize>("size");  // of the PNG sent, when re-encoded

        const QByteArray jpeg800 = encoded(halves({800, 600}), "jpeg");
        QTest::newRow("900 KB JPEG as picked") << paddedTo(jpeg800, 900'000) << true << QSize();
        QTest::newRow("JPEG a byte under the limit as picked")
            << paddedTo(jpeg800, 1'499'999) << true << QSize();
        QTest::newRow("JPEG at the limit re-encoded at its size")
            << paddedTo(jpeg800, 1'500'000) << false << QSize(800, 600);
        QTest::newRow("1.6 MB 4000x3000 JPEG to 1200x900")
            << paddedTo(encoded(halves({4000, 3000}), "jpeg", 50), 1'600'000) << false
            << QSize(1200, 900);
        const QByteArray bigPng = encoded(noise({800, 600}), "png");
        QVERIFY(bigPng.size() > 1'800'000);
        QTest::newRow("2 MB 800x600 PNG re-encoded at its size")
            << bigPng << false << QSize(800, 600);
        QTest::newRow("500 KB BMP re-encoded at its size")
            << encoded(halves({420, 400}), "bmp") << false << QSize(420, 400);
        QTest::newRow("wide BMP down to 1200 on its longer side")
            << encoded(halves({1600, 100}), "bmp") << false << QSize(1200, 75);
        QTest::newRow("FF D8 FF is no JPEG, and sent as picked")
            << QByteArray("\xFF\xD8\xFF", 3) << true << QSize();
        QTest::newRow("undecodable 2 MB sent as picked")
            << QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(2'000'000, '\x11') << true << QSize();
        QTest::newRow("nothing sent as nothing") << QByteArray() << true << QSize();
    }
    void shrink() {
        QFETCH(QByteArray, picked);
        QFETCH(bool, unchanged);
        QFETCH(QSize, size);
        const QByteArray sent = shrinkPhotoForUpload(picked);
        if (unchanged) {
            QVERIFY(sent == picked);
            return;
        }
        QCOMPARE(formatOf(sent), QByteArray("png"));
        QCOMPARE(decoded(sent).size(), size);
    }

    // A phone's portrait is stored landscape with a tag; PNG keeps no tag, so the shrink turns
    // it upright: the stored left half (red) ends on top.
    void taggedPortraitComesOutUpright() {
        const QByteArray stored = encoded(halves({4000, 3000}), "jpeg", 50);
        const QByteArray picked =
            paddedTo(withSegment(stored, char(0xE1), exifTurnedClockwise()), 1'600'000);
        const QImage sent = decoded(shrinkPhotoForUpload(picked));
        QCOMPARE(sent.size(), QSize(900, 1200));
        QCOMPARE(QColor(sent.pixel(450, 100)).red() > 200, true);
        QCOMPARE(QColor(sent.pixel(450, 1100)).blue() > 200, true);
    }

    void pickerReducesToTheCallersLimits_data() {
        QTest::addColumn<QByteArray>("picked");
        QTest::addColumn<bool>("unchanged");
        QTest::addColumn<QSize>("size");
        QTest::newRow("within the limits, byte for byte")
            << encoded(halves({1400, 900}), "jpeg") << true << QSize(1400, 900);
        QTest::newRow("too wide, scaled to fit")
            << encoded(halves({2800, 1400}), "jpeg") << false << QSize(1400, 700);
        QTest::newRow("not a picture, as it was") << QByteArray("not a picture") << true << QSize();
    }
    void pickerReducesToTheCallersLimits() {
        QFETCH(QByteArray, picked);
        QFETCH(bool, unchanged);
        QFETCH(QSize, size);
        const QByteArray reduced = reducePickedImage(picked, {1400, 1400, 85});
        QCOMPARE(reduced == picked, unchanged);
        if (size.isValid()) QCOMPARE(decoded(reduced).size(), size);
    }

    // Before the desktop's picker is installed, every pick is cancelled; the upload's first
    // steps stop there, and with a picture they shrink it.
    void pickingStopsWhenNothingIsPicked() {
        platform::setImagePicker(nullptr);
        QVERIFY(!test::wait(pickPhotoForUpload(nullptr, {})));
        auto fake = std::make_unique<FakeImagePicker>();
        FakeImagePicker* picker = fake.get();
        platform::setImagePicker(std::move(fake));
        QVERIFY(!test::wait(pickPhotoForUpload(nullptr, {1600, 1600, 88})));
        const QByteArray wide = encoded(halves({1600, 100}), "bmp");
        picker->answer = {{"wide.bmp", wide}};
        const auto sent = test::wait(pickPhotoForUpload(nullptr, {1600, 1600, 88}));
        QVERIFY(sent);
        QCOMPARE(decoded(*sent).size(), QSize(1200, 75));
        QCOMPARE(picker->asked.size(), 2);
        QCOMPARE(picker->asked.last().maxWidth, 1600);
        platform::setImagePicker(nullptr);
    }

    void faceGuide() {
        const QImage g = painted(paintFaceCropGuide);
        for (QPoint corner : {QPoint(3, 3), QPoint(296, 3), QPoint(3, 296), QPoint(296, 296)}) {
            const QColor c = g.pixelColor(corner);
            QCOMPARE(c.rgb() & 0xFFFFFF, 0u);
            QVERIFY2(qAbs(c.alpha() - 153) <= 2, qPrintable(QString::number(c.alpha())));
        }
        // Clear inside the circle of radius 150, right up to the ring.
        for (QPoint inside : {QPoint(150, 150), QPoint(150, 5), QPoint(5, 150), QPoint(250, 250)})
            QCOMPARE(g.pixelColor(inside).alpha(), 0);
        // The ring at radius 149, 2 wide: white on all four sides.
        for (QPoint ring : {QPoint(150, 1), QPoint(150, 298), QPoint(1, 150), QPoint(298, 150)})
            QCOMPARE(g.pixelColor(ring), QColor(Qt::white));
    }

    void itemGuide() {
        const QImage g = painted(paintItemCropGuide);
        // Thirds at 100 and 200 both ways, white at 40 %.
        for (QPoint line : {QPoint(100, 50), QPoint(200, 50), QPoint(50, 100), QPoint(50, 200)}) {
            const QColor c = g.pixelColor(line);
            QCOMPARE(c.rgb() & 0xFFFFFF, 0xFFFFFFu);
            QVERIFY2(qAbs(c.alpha() - 102) <= 2, qPrintable(QString::number(c.alpha())));
        }
        for (QPoint between : {QPoint(50, 50), QPoint(150, 150), QPoint(101, 50), QPoint(99, 50)})
            QCOMPARE(g.pixelColor(between).alpha(), 0);
        // The border fills the outer 2 px, opaque white.
        for (QPoint edge : {QPoint(0, 150), QPoint(1, 150), QPoint(298, 150), QPoint(299, 150),
                            QPoint(150, 0), QPoint(150, 299)})
            QCOMPARE(g.pixelColor(edge), QColor(Qt::white));
        QCOMPARE(g.pixelColor(2, 150).alpha(), 0);
        QCOMPARE(g.pixelColor(297, 150).alpha(), 0);
    }

    // The guides leave every press to the picture beneath.
    void guidesTakeNoMouse() {
        FaceCropOverlay face;
        ItemCropOverlay item;
        QVERIFY(face.testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(item.testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    void zoomStaysWithinItsLimitsAndTheContentCoversTheView() {
        ZoomPan z;
        z.reset({300, 450}, {300, 300}, 5, {0, -75});
        QCOMPARE(z.offset(), QPointF(0, -75));
        z.zoomAt({150, 150}, 100);
        QCOMPARE(z.zoom(), 5.0);
        z.zoomAt({150, 150}, 0.001);
        QCOMPARE(z.zoom(), 1.0);
        // The point under the anchor stays there.
        z.zoomAt({150, 150}, 2);
        QCOMPARE(z.transform().map(QPointF(150, 225)), QPointF(150, 150));
        // No edge can be dragged into sight.
        z.moveBy({1000, 1000});
        QCOMPARE(z.offset(), QPointF(0, 0));
        z.moveBy({-5000, -5000});
        QCOMPARE(z.offset(), QPointF(300 - 600, 300 - 900));
        z.zoomAt({0, 0}, std::numeric_limits<qreal>::quiet_NaN());
        QCOMPARE(z.zoom(), 2.0);
    }
};

QTEST_MAIN(PhotosTest)
#include "photos_test.moc"
