#include "core/desktop/file_dialog_image_picker.h"

#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPointer>
#include <QStandardPaths>

#include "core/i18n/translate.h"
#include "core/ui/confirm_dialog.h"
#include "core/ui/image_bytes.h"

namespace zamo {

namespace {

// "Pictures (*.jpg *.jpeg *.png …)" over every format the image plugins can read.
QString pictureFilter() {
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return zamo::tr("Pictures ({patterns})", {{"patterns", patterns.join(QLatin1Char(' '))}});
}

QCoro::Task<QStringList> askForFiles(QWidget* parent, bool several) {
    QPointer<QFileDialog> dialog = new QFileDialog(
        parent, several ? zamo::tr("Choose photos") : zamo::tr("Choose a photo"),
        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation), pictureFilter());
    dialog->setObjectName(QStringLiteral("imagePickerDialog"));
    dialog->setFileMode(several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    const int result = co_await openAndWait(dialog);
    QStringList files;
    if (dialog) {
        if (result == QDialog::Accepted) files = dialog->selectedFiles();
        dialog->deleteLater();
    }
    co_return files;
}

std::optional<PickedImage> readPicked(const QString& path, const ImagePickOptions& options) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return PickedImage{QFileInfo(path).fileName(), reducePickedImage(file.readAll(), options)};
}

}  // namespace

QCoro::Task<std::optional<PickedImage>> FileDialogImagePicker::pickImage(QWidget* parent,
                                                                         PhotoSource,
                                                                         ImagePickOptions options) {
    const QStringList files = co_await askForFiles(parent, false);
    if (files.isEmpty()) co_return std::nullopt;
    co_return readPicked(files.first(), options);
}

QCoro::Task<QList<PickedImage>> FileDialogImagePicker::pickImages(QWidget* parent,
                                                                  ImagePickOptions options) {
    const QStringList files = co_await askForFiles(parent, true);
    QList<PickedImage> picked;
    for (const QString& path : files)
        if (auto one = readPicked(path, options)) picked << *one;
    co_return picked;
}

QByteArray reducePickedImage(const QByteArray& bytes, const ImagePickOptions& options) {
    QImage image = decodeUpright(bytes);
    if (image.isNull()) return bytes;
    const QSize limit(qMax(1, options.maxWidth), qMax(1, options.maxHeight));
    if (image.width() <= limit.width() && image.height() <= limit.height()) return bytes;
    image = image.scaled(limit, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, image.hasAlphaChannel() ? "png" : "jpeg");
    writer.setQuality(qBound(0, options.quality, 100));
    if (!writer.write(image) || out.isEmpty()) return bytes;
    return out;
}

}  // namespace zamo
