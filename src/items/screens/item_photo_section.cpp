/*
 * Lets the owner add, choose and delete an item's photos from a strip of tiles inside the item
 * editor. render() draws the strip from the working item in the host's state, and the actions pass
 * the server's reply to the host through setWorkingItem instead of changing the strip themselves.
 * Adding hands a set of callbacks for picking, cropping, creating the item and uploading to the
 * free function addItemPhotos. The coroutines that use the section after a wait hold a QPointer to
 * it and test that first. The dialogs answer with a number through done(), where 0 means
 * dismissed.
 */
#include "items/screens/item_photo_section.h"

#include <QAbstractButton>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "core/api/api_session.h"
#include "core/i18n/translate.h"
#include "core/photos/photo_crop_page.h"
#include "core/photos/photo_upload.h"
#include "core/platform/image_picker.h"
#include "core/platform/platform.h"
#include "core/theme/colors.h"
#include "core/theme/theme_controller.h"
#include "core/ui/accent_icon.h"
#include "core/ui/buttons.h"
#include "core/ui/confirm_dialog.h"
#include "core/ui/dialog_frame.h"
#include "core/ui/icons.h"
#include "core/ui/message_bar.h"
#include "core/ui/tag_chip.h"
#include "core/ui/theme_label.h"
#include "core/ui/thumbnail_loader.h"
#include "core/ui/thumbnail_square.h"
#include "items/item_photos.h"
#include "items/screens/item_editor_panels.h"

namespace zamo {

namespace {

constexpr int kTile = 112;
constexpr int kGap = 8;
constexpr int kRadius = 12;
constexpr int kSuggestionTile = 150;

// A path that starts with "http" is taken as a full address; anything else goes through the API
// session's photoUrl. When that gives no address the result is an empty QUrl rather than an error.
QUrl thumbnailOf(const QString& path) {
    if (path.startsWith(QLatin1String("http"))) return QUrl(path);
    return QUrl(api().photoUrl(path, true).value_or(QString()));
}

// One photo of the strip: its thumbnail cut to the square, an image icon on a muted square
// while it cannot be had.
class PhotoTile : public QAbstractButton {
public:
    // The index counts from 0 and is used as it is in the object name, while the accessible name
    // counts from 1: index 0 is "Main photo" and index 2 is "Photo 3".
    PhotoTile(const QString& path, int index, QWidget* parent = nullptr)
        : QAbstractButton(parent), address_(thumbnailOf(path)) {
        setFixedSize(kTile, kTile);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setObjectName(QStringLiteral("itemPhoto%1").arg(index));
        setAccessibleName(index == 0 ? zamo::tr("Main photo")
                                     : zamo::tr("Photo {n}", {{"n", QString::number(index + 1)}}));
        ThumbnailLoader::instance().repaintWhenLoaded(this, address_);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), kRadius, kRadius);
        p.setClipPath(clip);
        const QImage image = ThumbnailLoader::instance().image(address_);
        if (image.isNull()) {
            p.fillRect(rect(), placeholderColor());
            const int side = 36;
            paintIcon(p, QRect((width() - side) / 2, (height() - side) / 2, side, side),
                      QStringLiteral("image"), mutedTextColor());
        } else {
            drawImageCovering(p, QRectF(rect()), image);
        }
        // The focus ring is drawn last and without the clip. A 3 pixel pen reaches 1.5 pixels to
        // each side of its path, so the rectangle is moved in by 1.5 to keep the whole ring inside
        // the tile.
        if (hasFocus()) {
            p.setClipping(false);
            p.setPen(QPen(accentColor(), 3));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), kRadius, kRadius);
        }
    }

private:
    QUrl address_;
};

// "{n} photos chosen": crop each (1), use them as they are (2), or dismissed (0).
class CropQuestion : public QDialog {
public:
    CropQuestion(int count, QWidget* parent) : QDialog(parent) {
        setObjectName(QStringLiteral("photoCropQuestion"));
        QVBoxLayout* column =
            dialogColumn(this, QStringLiteral("photoCropQuestionTitle"),
                         zamo::tr("{n} photos chosen", {{"n", QString::number(count)}}));
        ThemeLabel* text = themeLabel(
            QStringLiteral("photoCropQuestionText"),
            zamo::tr(
                "Crop each photo to a square, or use them as they are (the middle of each photo is kept)."),
            textColor, 14, 400);
        text->setWordWrap(true);
        column->addWidget(text);
        auto* row = new QHBoxLayout;
        row->addStretch();
        QPushButton* asThey =
            styledButton(QStringLiteral("photoUseAsTheyAre"), zamo::tr("Use as they are"), "text");
        QPushButton* crop =
            styledButton(QStringLiteral("photoCropEach"), zamo::tr("Crop each"), "primary");
        crop->setDefault(true);
        connect(asThey, &QPushButton::clicked, this, [this] { done(2); });
        connect(crop, &QPushButton::clicked, this, [this] { done(1); });
        row->addWidget(asThey);
        row->addWidget(crop);
        column->addLayout(row);
        setMinimumWidth(420);
    }
};

// "Ready photos": a grid of the suggestions; a tap closes it with that suggestion's index.
class ReadyPhotosSheet : public QDialog {
public:
    ReadyPhotosSheet(const QList<QJsonObject>& suggestions, QWidget* parent) : QDialog(parent) {
        setObjectName(QStringLiteral("readyPhotosSheet"));
        QVBoxLayout* column =
            dialogColumn(this, QStringLiteral("readyPhotosTitle"), zamo::tr("Ready photos"));
        column->addWidget(themeLabel(QStringLiteral("readyPhotosNote"),
                                     zamo::tr("Only use a photo that shows exactly what you sell."),
                                     mutedTextColor, 13, 400));
        auto* body = new QWidget;
        auto* grid = new QGridLayout(body);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(kGap);
        constexpr int kColumns = 3;
        for (int i = 0; i < suggestions.size(); ++i) {
            const QJsonObject& s = suggestions[i];
            const QString name = s.value(QStringLiteral("name")).toString();
            auto* tile = new QPushButton;
            tile->setObjectName(QStringLiteral("readyPhoto%1").arg(i));
            tile->setAccessibleName(name.isEmpty() ? zamo::tr("Ready photos") : name);
            tile->setProperty("kind", "text");
            // With margins of 4 on both sides, 150 leaves 142 pixels, which is why the picture and
            // the shortened name use kSuggestionTile - 8. The extra 32 pixels of height are room
            // for the name.
            tile->setFixedWidth(kSuggestionTile);
            tile->setMinimumHeight(kSuggestionTile + 32);
            auto* inner = new QVBoxLayout(tile);
            inner->setContentsMargins(4, 4, 4, 4);
            inner->setSpacing(4);
            auto* picture = new ThumbnailSquare(s.value(QStringLiteral("photo_url")).toString(),
                                                kSuggestionTile - 8, 10);
            // The picture and the label lie on top of the button; letting mouse events through
            // makes a click on either count as a click on the button.
            picture->setAttribute(Qt::WA_TransparentForMouseEvents);
            inner->addWidget(picture);
            ThemeLabel* label = themeLabel(QString(), QString(), textColor, 12, 500);
            label->setText(
                label->fontMetrics().elidedText(name, Qt::ElideRight, kSuggestionTile - 8));
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            inner->addWidget(label);
            // The index is shifted by one because 0 already means dismissed: the first suggestion
            // closes the sheet with 1, and pickReadyPhoto subtracts the one again.
            connect(tile, &QPushButton::clicked, this, [this, i] { done(i + 1); });
            grid->addWidget(tile, i / kColumns, i % kColumns);
        }
        // The column and the row after the last tile take the spare space, so the tiles stay
        // together at the top left. With 7 suggestions (7 + 2) / 3 gives row 3, the first one
        // below rows 0 to 2.
        grid->setColumnStretch(kColumns, 1);
        grid->setRowStretch(int(suggestions.size() + kColumns - 1) / kColumns, 1);
        auto* scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("readyPhotosScroll"));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(body);
        // Wide enough for three columns, 3 * 158 + 8 = 482 pixels, and high enough for two rows at
        // most: 7 suggestions fill 3 rows but ask for 2 * 190 = 380 pixels, and the rest scrolls.
        // Two suggestions ask for 190.
        scroll->setMinimumSize(kColumns * (kSuggestionTile + kGap) + 8,
                               std::min<int>(2, int(suggestions.size() + kColumns - 1) / kColumns) *
                                   (kSuggestionTile + 32 + kGap));
        column->addWidget(scroll, 1);
    }
};

// The sheet of one photo: make it the main one (1, not for the main photo) or delete it (2).
class PhotoActionsSheet : public QDialog {
public:
    PhotoActionsSheet(bool isMain, QWidget* parent) : QDialog(parent) {
        setObjectName(QStringLiteral("photoActionsSheet"));
        QVBoxLayout* column =
            dialogColumn(this, QStringLiteral("photoActionsTitle"), zamo::tr("Photo"));
        if (!isMain) {
            QPushButton* main = styledButton(QStringLiteral("photoMakeMain"),
                                             zamo::tr("Make it the main photo"), "text");
            setAccentIcon(main, QStringLiteral("star"), 22);
            connect(main, &QPushButton::clicked, this, [this] { done(1); });
            column->addWidget(main, 0, Qt::AlignLeft);
        }
        QPushButton* remove =
            styledButton(QStringLiteral("photoDelete"), zamo::tr("Delete photo"), "text");
        remove->setIcon(icon(QStringLiteral("delete"), dangerColor(), 22));
        connect(remove, &QPushButton::clicked, this, [this] { done(2); });
        column->addWidget(remove, 0, Qt::AlignLeft);
        setMinimumWidth(320);
    }
};

}  // namespace

// The host is kept as a reference, so it has to outlive the section, and its state must be ready
// already, because render() reads it at the end of this constructor.
ItemPhotoSection::ItemPhotoSection(ItemEditorHost& host, QWidget* parent)
    : QWidget(parent), host_(host) {
    setObjectName(QStringLiteral("itemPhotos"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto* stripBody = new QWidget;
    strip_ = new QHBoxLayout(stripBody);
    strip_->setContentsMargins(0, 0, 0, 0);
    strip_->setSpacing(kGap);
    add_ = new QToolButton;
    add_->setObjectName(QStringLiteral("itemAddPhoto"));
    add_->setFixedSize(kTile, kTile);
    add_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    add_->setIconSize(QSize(30, 30));
    add_->setCursor(Qt::PointingHandCursor);
    connect(add_, &QToolButton::clicked, this, [this] { addItemPhotos(); });
    strip_->addWidget(add_);
    strip_->addStretch();
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("itemPhotoStrip"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFixedHeight(kTile);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(stripBody);
    column->addWidget(scroll);

    column->addWidget(
        themeLabel(QStringLiteral("itemPhotosCaption"),
                   zamo::tr("Up to 6 photos. Tap a photo to make it the main one or delete it."),
                   mutedTextColor, 12, 400));
    ready_ = styledButton(QStringLiteral("itemReadyPhoto"),
                          zamo::tr("Use a ready photo (saves data)"), "text");
    setAccentIcon(ready_, QStringLiteral("image_search"), 20);
    connect(ready_, &QPushButton::clicked, this, [this] { useReadyPhoto(); });
    column->addWidget(ready_, 0, Qt::AlignLeft);
    render();
}

// Photo tiles are rebuilt only when the list differs from shown_, while the add tile and the
// ready-photo button are brought up to date on every call. A new item has no record yet and counts
// as having no photos.
void ItemPhotoSection::render() {
    const ItemEditorState& state = host_.editorState();
    const QStringList photos = state.item ? itemPhotos(*state.item) : QStringList();
    const bool warn = photos.isEmpty() && state.online;
    // The comparison includes the order: going from a, b to b, a when another photo becomes the
    // main one rebuilds the tiles, so the Main tag and the index in each click handler stay right.
    // An unchanged list keeps its tiles and with them the keyboard focus.
    if (photos != shown_ || tiles_.isEmpty() != photos.isEmpty()) {
        qDeleteAll(tiles_);
        tiles_.clear();
        for (int i = 0; i < photos.size(); ++i) {
            auto* tile = new PhotoTile(photos[i], i);
            if (i == 0) {
                auto* tag = new TagChip(zamo::tr("Main"), accentColor(), {}, true, tile);
                tag->setObjectName(QStringLiteral("itemPhotoMainTag"));
                tag->setAttribute(Qt::WA_TransparentForMouseEvents);
                tag->move(6, 6);
            }
            const QString path = photos[i];
            connect(tile, &QAbstractButton::clicked, this,
                    [this, path, i] { openPhotoActions(path, i == 0); });
            // The constructor put the add tile and a stretch into the strip, and inserting at i
            // keeps them last: with two photos the order is 0, 1, add tile, stretch.
            strip_->insertWidget(i, tile);
            tiles_ << tile;
        }
        shown_ = photos;
    }
    add_->setVisible(photos.size() < kMaxItemPhotos);
    const QString addText = photos.isEmpty() ? zamo::tr("Add photo") : zamo::tr("More photos");
    add_->setText(addText);
    add_->setAccessibleName(addText);
    const QColor tone = warn ? warningColor() : accentColor();
    add_->setIcon(icon(QStringLiteral("add_a_photo"), tone, 30));
    add_->setProperty("warning", warn);
    // Setting a style sheet makes Qt style the widget anew, so it happens only when the warning
    // changes. The test for an empty sheet covers the first call, where warn may equal the initial
    // false of shownWarning_.
    if (warn != shownWarning_ || add_->styleSheet().isEmpty()) {
        add_->setStyleSheet(
            QStringLiteral("QToolButton { color: %1; background: %2; border: 1.5px solid %1;"
                           " border-radius: %3px; font-weight: 600; }"
                           " QToolButton:focus { border-width: 3px; }")
                .arg(tone.name(), colorWithOpacity(tone, 0.12).name(QColor::HexArgb))
                .arg(kRadius));
        shownWarning_ = warn;
    }
    ready_->setVisible(photos.isEmpty());
}

QCoro::Task<QList<QByteArray>> ItemPhotoSection::pickGalleryPhotos() {
    const QList<PickedImage> picked = co_await platform::imagePicker().pickImages(
        this, ImagePickOptions{kPickedPhotoSide, kPickedPhotoSide, kPickedPhotoQuality});
    QList<QByteArray> out;
    for (const PickedImage& image : picked) out << image.bytes;
    co_return out;
}

QCoro::Task<QList<QByteArray>> ItemPhotoSection::pickPicturesForItem() {
    if (!choosePhotoSource()) co_return {};
    co_return co_await pickGalleryPhotos();
}

// Turns the dialog's number into three answers: 1 becomes true (crop each), 2 becomes false (use
// as they are) and 0 becomes no value (dismissed).
QCoro::Task<std::optional<bool>> ItemPhotoSection::askCropFor(int pictures) {
    // The dialog is a child of this section and is destroyed with it, even while it is open; the
    // QPointer is then null and deleteLater is skipped.
    QPointer<CropQuestion> dialog = new CropQuestion(pictures, this);
    const int answer = co_await openAndWait(dialog);
    if (dialog) dialog->deleteLater();
    if (answer == 0) co_return std::nullopt;
    co_return answer == 1;
}

// Makes sure the item exists, then stores its upload path in the shared target. It answers true
// only when there is a path, which uploadItemPhoto relies on when it dereferences target without a
// test.
QCoro::Task<bool> ItemPhotoSection::createItemForPhotos(
    QPointer<ItemPhotoSection> self, std::shared_ptr<std::optional<QString>> target) {
    const bool created = co_await host_.createItemFromEditor();
    if (!created || !self) co_return false;
    *target = itemPhotosPath(photoItemId(host_.editorState().item, host_.editorState().createdId));
    co_return target->has_value();
}

// Sends one picture as base64 inside a JSON body; target must hold a path by now. Once the section
// is gone a finished upload still counts as done, but the reply or the error is dropped, because
// there is no editor left to show it.
QCoro::Task<bool> ItemPhotoSection::uploadItemPhoto(QPointer<ItemPhotoSection> self,
                                                    std::shared_ptr<std::optional<QString>> target,
                                                    QByteArray picture) {
    try {
        QJsonObject body;
        body.insert(QStringLiteral("image_base64"), QString::fromLatin1(picture.toBase64()));
        const QJsonValue reply = co_await api().apiPost(**target, body);
        if (self) host_.setWorkingItem(reply.toObject());
        co_return true;
    } catch (const std::exception& e) {
        if (self) showErrorSnack(this, e);
    }
    co_return false;
}

QCoro::Task<> ItemPhotoSection::addItemPhotos() {
    QPointer self(this);
    if (host_.editorState().busy) co_return;
    // Kept once the item exists: uploads go on after the page closed.
    auto target = std::make_shared<std::optional<QString>>();
    ItemPhotoSteps steps;
    steps.open = [self] { return !self.isNull(); };
    steps.photoCount = [this] {
        const ItemEditorState& state = host_.editorState();
        return state.item ? int(itemPhotos(*state.item).size()) : 0;
    };
    steps.showError = [this](const QString& text) { showErrorSnack(this, text); };
    steps.showNote = [this](const QString& text) { showMessageBar(this, text); };
    steps.pickPictures = [this] { return pickPicturesForItem(); };
    steps.askCrop = [this](int n) { return askCropFor(n); };
    steps.shrink = [](const QByteArray& picked) { return shrinkPhotoForUpload(picked); };
    steps.crop = [this](QByteArray bytes) {
        return openPhotoCropper(this, std::move(bytes), true);
    };
    // create and upload share target: the one fills it, the other reads it. The shared pointer
    // keeps it alive for as long as either callback or its coroutine exists.
    steps.create = [this, self, target] { return createItemForPhotos(self, target); };
    steps.upload = [this, self, target](QByteArray picture) {
        return uploadItemPhoto(self, target, std::move(picture));
    };
    steps.setBusy = [this](bool busy) { host_.setEditorBusy(busy); };
    co_await zamo::addItemPhotos(std::move(steps));
}

// Asks the server for suggestions for the name and lets the owner choose one. Gives the "photo"
// value of the chosen suggestion, or no value when the request failed, nothing was suggested, the
// sheet was dismissed or the section has gone.
QCoro::Task<std::optional<QString>> ItemPhotoSection::pickReadyPhoto(QString name) {
    QPointer self(this);
    QList<QJsonObject> suggestions;
    try {
        const QJsonValue reply = co_await api().apiGet(photoSuggestionsPath(name));
        if (!self) co_return std::nullopt;
        for (const QJsonValue& v : reply.toArray())
            if (v.isObject()) suggestions << v.toObject();
    } catch (const std::exception& e) {
        if (self) showErrorSnack(this, e);
        co_return std::nullopt;
    }
    if (suggestions.isEmpty()) {
        showErrorSnack(this, zamo::tr("No ready photo for this name yet. Take your own photo."));
        co_return std::nullopt;
    }
    QPointer<ReadyPhotosSheet> sheet = new ReadyPhotosSheet(suggestions, this);
    const int answer = co_await openAndWait(sheet);
    if (sheet) sheet->deleteLater();
    // An answer of 3 stands for suggestions[2]; 0 or less and anything past the end choose
    // nothing.
    if (!self || answer <= 0 || answer > suggestions.size()) co_return std::nullopt;
    const QJsonValue photo = suggestions[answer - 1].value(QStringLiteral("photo"));
    if (!photo.isString()) co_return std::nullopt;
    co_return photo.toString();
}

// The item is created only after a photo was chosen, so looking at the suggestions and dismissing
// them does not leave a new item on the server.
QCoro::Task<> ItemPhotoSection::useReadyPhoto() {
    QPointer self(this);
    const QString name = host_.editorState().nameText.trimmed();
    if (!readyPhotoNameUsable(name)) {
        showErrorSnack(this, zamo::tr("Write the name first."));
        co_return;
    }
    const std::optional<QString> chosen = co_await pickReadyPhoto(name);
    if (!self || !chosen) co_return;
    const bool created = co_await host_.createItemFromEditor();
    if (!self || !created) co_return;
    const std::optional<QString> base =
        itemPhotosPath(photoItemId(host_.editorState().item, host_.editorState().createdId));
    QJsonObject body;
    body.insert(QStringLiteral("name"), *chosen);
    std::optional<QString> path;
    if (base) path = *base + QStringLiteral("/use");
    co_await sendPhotoRequest(path, true, body);
}

// photoPath is taken by value: it lives in the coroutine's frame while the sheet is open, even if
// render() deletes the tile that was clicked.
QCoro::Task<> ItemPhotoSection::openPhotoActions(QString photoPath, bool isMain) {
    QPointer self(this);
    QPointer<PhotoActionsSheet> sheet = new PhotoActionsSheet(isMain, this);
    const int answer = co_await openAndWait(sheet);
    if (sheet) sheet->deleteLater();
    if (!self || answer <= 0) co_return;
    // Answer 1 is sent as a POST and answer 2 as a DELETE. The same flag picks both the path and
    // the method, so the two cannot disagree.
    const bool makeMain = answer == 1;
    co_await sendPhotoRequest(
        photoActionPath(photoItemId(host_.editorState().item, host_.editorState().createdId),
                        photoPath, makeMain),
        makeMain, {});
}

QCoro::Task<> ItemPhotoSection::sendPhotoRequest(std::optional<QString> path, bool post,
                                                 QJsonObject body) {
    QPointer self(this);
    // A key or an id the server sent that would leave the photo's own path sends nothing.
    if (!path) co_return;
    try {
        QJsonValue reply;
        if (post)
            reply = co_await api().apiPost(*path, body);
        else
            reply = co_await api().apiDelete(*path);
        // Either request answers with the item, which becomes the working item; after an error the
        // working item stays as it was.
        if (self) host_.setWorkingItem(reply.toObject());
    } catch (const std::exception& e) {
        if (self) showErrorSnack(this, e);
    }
}

}  // namespace zamo
