#include "till/sale/sale_builder_model.h"

#include <algorithm>
#include <numeric>

namespace zamo {

namespace {

QDateTime longAgo() {
    return QDateTime(QDate(2000, 1, 1), QTime(0, 0));
}

}  // namespace

QString categoryKey(const QString& category) {
    return category.trimmed().toLower();
}

int itemGridColumns(int width) {
    if (width > 560) return 4;
    if (width > 380) return 3;
    return 2;
}

qint64 cartTotal(const Cart& cart, const QList<CatalogItem>& items) {
    if (cart.isEmpty()) return 0;
    QHash<qint64, int> quantities;
    for (const CartEntry& e : cart) quantities.insert(e.itemId, e.quantity);
    qint64 total = 0;
    for (const CatalogItem& item : items) {
        const auto q = quantities.constFind(item.id);
        if (q != quantities.cend()) total += item.priceSantim * *q;
    }
    return total;
}

SaleBuilderModel::SaleBuilderModel(SaleBuilderInputs inputs) {
    restart(std::move(inputs));
}

void SaleBuilderModel::restart(SaleBuilderInputs inputs) {
    in_ = std::move(inputs);
    person_ = in_.initialPerson;
    if (!person_ && in_.staff.size() == 1) person_ = in_.staff.first().id;
    cart_.clear();
    quantities_.clear();
    for (const CartEntry& e : in_.initialCart) {
        if (e.quantity <= 0 || quantities_.contains(e.itemId)) continue;
        cart_ << e;
        quantities_.insert(e.itemId, e.quantity);
    }
    category_.reset();
    categoryKey_.clear();
    search_.clear();
    lastTappedPerson_.reset();
    lastTapTime_ = longAgo();
    index();
}

bool SaleBuilderModel::setLists(QList<StaffMember> staff, QList<CatalogItem> items) {
    in_.staff = std::move(staff);
    in_.items = std::move(items);
    index();
    if (person_ || in_.staff.size() != 1) return false;
    person_ = in_.staff.first().id;
    return true;
}

void SaleBuilderModel::setUsage(ItemUsage usage) {
    in_.usage = std::move(usage);
    sortByUsage();
}

void SaleBuilderModel::index() {
    const qsizetype n = in_.items.size();
    keys_.clear();
    names_.clear();
    categories_.clear();
    keys_.reserve(n);
    names_.reserve(n);
    QHash<QString, bool> seen;
    for (const CatalogItem& item : in_.items) {
        const QString& spelling = item.category;
        const QString key = categoryKey(spelling);
        keys_ << key;
        names_ << item.name.toLower();
        if (!key.isEmpty() && !seen.contains(key)) {
            seen.insert(key, true);
            categories_ << spelling;
        }
    }
    sortByUsage();
}

void SaleBuilderModel::sortByUsage() {
    byUsage_.resize(in_.items.size());
    std::iota(byUsage_.begin(), byUsage_.end(), 0);
    if (!in_.usage) return;
    QList<qint64> counts(in_.items.size());
    for (qsizetype i = 0; i < in_.items.size(); ++i) counts[i] = in_.usage(in_.items[i].id);
    std::stable_sort(byUsage_.begin(), byUsage_.end(),
                     [&](int a, int b) { return counts[a] > counts[b]; });
}

QJsonObject SaleBuilderModel::staffRecord(qint64 id) const {
    for (const StaffMember& p : in_.staff)
        if (p.id == id) return p.record;
    return {};
}

QJsonObject SaleBuilderModel::personRecord() const {
    return person_ ? staffRecord(*person_) : QJsonObject();
}

bool SaleBuilderModel::showsSinglePerson() const {
    return in_.staff.size() == 1 && person_ && *person_ == in_.staff.first().id;
}

bool SaleBuilderModel::tapPerson(qint64 id, const QDateTime& now) {
    const bool twice = lastTappedPerson_ == id && lastTapTime_.msecsTo(now) < doubleTapMs;
    lastTappedPerson_ = id;
    lastTapTime_ = now;
    person_ = id;
    if (twice) lastTappedPerson_.reset();
    return twice;
}

void SaleBuilderModel::changeQuantity(qint64 itemId, int change) {
    const int now = quantity(itemId) + change;
    if (now > 0) {
        if (!quantities_.contains(itemId)) {
            cart_ << CartEntry{itemId, now};
        } else {
            for (CartEntry& e : cart_)
                if (e.itemId == itemId) e.quantity = now;
        }
        quantities_.insert(itemId, now);
    } else if (quantities_.remove(itemId)) {
        cart_.removeIf([itemId](const CartEntry& e) { return e.itemId == itemId; });
    }
}

void SaleBuilderModel::clearCart() {
    cart_.clear();
    quantities_.clear();
}

std::optional<SaleSelection> SaleBuilderModel::selection() const {
    if (!person_ || cart_.isEmpty()) return std::nullopt;
    return SaleSelection{*person_, cart_};
}

void SaleBuilderModel::setCategory(std::optional<QString> category) {
    category_ = std::move(category);
    categoryKey_ = category_ ? categoryKey(*category_) : QString();
}

void SaleBuilderModel::setSearch(const QString& text) {
    search_ = text.trimmed().toLower();
}

bool SaleBuilderModel::isItemShown(int index) const {
    if (quantities_.contains(in_.items[index].id)) return true;
    if (category_ && keys_[index] != categoryKey_) return false;
    return search_.isEmpty() || names_[index].contains(search_);
}

QList<int> SaleBuilderModel::shownItems() const {
    QList<int> shown;
    shown.reserve(byUsage_.size());
    for (int i : byUsage_)
        if (isItemShown(i)) shown << i;
    return shown;
}

QList<int> SaleBuilderModel::priceMatchSuggestions() const {
    QList<int> out;
    if (!in_.paymentAmount || !cart_.isEmpty()) return out;
    for (qsizetype i = 0; i < in_.items.size() && out.size() < 3; ++i)
        if (in_.items[i].priceSantim == *in_.paymentAmount) out << int(i);
    return out;
}

}  // namespace zamo
