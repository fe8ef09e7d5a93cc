#include "till/sale/offline_sales_queue.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <algorithm>
#include <utility>

#include "core/api/api_session.h"
#include "core/api/json_fields.h"
#include "core/i18n/translate.h"
#include "core/settings/settings_keys.h"
#include "core/settings/settings_store.h"
#include "core/state/pending_sales.h"

namespace zamo {

namespace {

const QString kSales = QLatin1String(keys::offlineSales);
const QString kProblems = QLatin1String(keys::offlineProblems);
const QString kDone = QLatin1String(keys::offlineSalesDone);
const QString kUnreadable = QLatin1String(keys::offlineQueueUnreadable);

QString clientRefOf(const QJsonObject& entry) {
    return textOf(entry.value(QStringLiteral("body")).toObject(), QStringLiteral("client_ref"));
}

// The server said no to this sale itself; anything else may pass on a later try.
bool refusesTheSale(int status) {
    return status != 0 && status != 401 && status != 429 && status < 500;
}

QJsonArray toArray(const QList<QJsonObject>& list) {
    QJsonArray array;
    for (const QJsonObject& o : list) array.append(o);
    return array;
}

// Removes the entries of one sale: every entry of its client_ref, or without one the first
// entry equal to it.
void removeSale(QList<QJsonObject>& list, const QJsonObject& entry, const QString& ref) {
    if (!ref.isEmpty()) {
        list.removeIf([&](const QJsonObject& o) { return clientRefOf(o) == ref; });
        return;
    }
    list.removeOne(entry);
}

}  // namespace

OfflineSalesQueue::OfflineSalesQueue(SettingsStore* store, ApiSession* session)
    : store_(store), session_(session) {}

OfflineSalesQueue& OfflineSalesQueue::shared() {
    static OfflineSalesQueue* queue = new OfflineSalesQueue;  // lives for the whole run
    return *queue;
}

SettingsStore& OfflineSalesQueue::store() const {
    return store_ ? *store_ : SettingsStore::shared();
}

ApiSession& OfflineSalesQueue::session() const {
    return session_ ? *session_ : api();
}

void OfflineSalesQueue::keepUnreadable(const QString& key, const QString& text) {
    SettingsStore& s = store();
    QJsonArray kept;
    try {
        const auto stored = s.json(kUnreadable);
        if (stored && stored->isArray()) {
            kept = stored->toArray();
        } else if (stored) {
            kept.append(QJsonObject{{"key", kUnreadable}, {"text", *s.storedText(kUnreadable)}});
        }
    } catch (const SettingsTypeError&) {
        // The copy itself is damaged: it goes into the new list whole, as text.
        kept.append(QJsonObject{{"key", kUnreadable}, {"text", *s.storedText(kUnreadable)}});
    }
    const QJsonObject copy{{"key", key}, {"text", text}};
    if (kept.contains(copy)) return;
    kept.append(copy);
    s.setJson(kUnreadable, kept);
    qWarning("offline queue: %s could not be read; a copy is kept under %s", qPrintable(key),
             keys::offlineQueueUnreadable);
    unreadableNotice_ = true;
}

QList<QJsonObject> OfflineSalesQueue::decodedList(const QString& key) {
    SettingsStore& s = store();
    const std::optional<QString> text = s.storedText(key);
    if (!text) return {};
    const bool cached = key == kSales;
    if (cached && *text == cachedText_) return cachedList_;
    QList<QJsonObject> list;
    bool readable = true;
    try {
        const QJsonValue value = s.json(key).value_or(QJsonArray());
        readable = value.isArray();
        for (const QJsonValue& v : value.toArray()) {
            if (!v.isObject()) readable = false;
            list.append(v.toObject());
        }
    } catch (const SettingsTypeError&) {
        readable = false;
    }
    if (!readable) {
        keepUnreadable(key, *text);
        list.clear();
    }
    if (cached) {
        cachedText_ = *text;
        cachedList_ = list;
    }
    return list;
}

QSet<QString> OfflineSalesQueue::doneRefs() {
    QSet<QString> refs(pendingDone_.begin(), pendingDone_.end());
    try {
        const auto stored = store().json(kDone);
        if (stored)
            for (const QJsonValue& v : stored->toArray())
                if (v.isString()) refs.insert(v.toString());
    } catch (const SettingsTypeError&) {
        // Unreadable: those sales go again, and the server knows their client_ref.
    }
    return refs;
}

void OfflineSalesQueue::writeDoneMarks() {
    if (pendingDone_.isEmpty()) return;
    QElapsedTimer took;
    took.start();
    SettingsStore& s = store();
    QJsonArray done;
    try {
        done = s.json(kDone).value_or(QJsonArray()).toArray();
    } catch (const SettingsTypeError&) {
    }
    for (const QString& ref : std::as_const(pendingDone_)) done.append(ref);
    pendingDone_.clear();
    s.setJson(kDone, done);
    lastMarkWriteNs_ = took.nsecsElapsed();
    sinceMarkWrite_.start();
}

QList<QJsonObject> OfflineSalesQueue::readQueueList(const QString& key) {
    // Another copy of the app on this device may have changed the lists since: every change
    // starts from what the file holds, so neither copy writes over the other's sales.
    store().reread(key == kSales ? QStringList{kSales, kDone} : QStringList{key});
    QList<QJsonObject> list = decodedList(key);
    if (key != kSales || (pendingDone_.isEmpty() && !store().contains(kDone))) return list;
    const QSet<QString> done = doneRefs();
    list.removeIf([&](const QJsonObject& o) { return done.contains(clientRefOf(o)); });
    return list;
}

void OfflineSalesQueue::writeQueueList(const QString& key, const QList<QJsonObject>& list) {
    // Whatever could not be read is in its copy before anything is written over it.
    decodedList(key);
    SettingsStore& s = store();
    s.setJson(key, toArray(list));
    if (key != kSales) return;
    // The list written was read without the sales that left it, so their marks are done with.
    s.remove(kDone);
    pendingDone_.clear();
    pendingSalesCount().set(int(list.size()));
}

void OfflineSalesQueue::queueOfflineSale(const QJsonObject& body, const QString& label) {
    ApiSession& s = session();
    if (s.inSupportVisit())
        throw ApiError(zamo::tr("No internet: the sale was not saved. Try again when it is back."),
                       0);
    QJsonObject entry{{"body", body}, {"label", label}, {"base_url", s.signIn().baseUrl}};
    if (s.signIn().shopId) entry.insert(QStringLiteral("shop_id"), *s.signIn().shopId);
    QList<QJsonObject> list = readQueueList(kSales);
    list.append(entry);
    writeQueueList(kSales, list);
}

int OfflineSalesQueue::count() {
    return int(readQueueList(kSales).size());
}

int OfflineSalesQueue::loadOfflineSalesCount() {
    const int n = count();
    pendingSalesCount().set(n);
    return n;
}

bool OfflineSalesQueue::belongsHere(const QJsonObject& entry) const {
    const QJsonValue shop = entry.value(QStringLiteral("shop_id"));
    const QJsonValue base = entry.value(QStringLiteral("base_url"));
    // No entry of a build that queued without naming the business outlived a log-out, so such
    // an entry was made for the business the till is connected to.
    if (shop.isUndefined() && base.isUndefined()) return true;
    const SignInState& state = session().signIn();
    return state.shopId && wholeNumberOf(shop) == state.shopId && base.isString() &&
           base.toString() == state.baseUrl;
}

bool OfflineSalesQueue::mayResend() const {
    const ApiSession& s = session();
    return s.signIn().token && !s.inSupportVisit();
}

void OfflineSalesQueue::markDone(const QJsonObject& entry) {
    const QString ref = clientRefOf(entry);
    if (ref.isEmpty()) {
        QList<QJsonObject> list = readQueueList(kSales);
        removeSale(list, entry, ref);
        writeQueueList(kSales, list);
        return;
    }
    pendingDone_.append(ref);
    // Written at once, unless the server answers faster than the disk keeps a write: then the
    // marks of the sales accepted meanwhile go together, so that keeping them takes at most a
    // twentieth of the time. A kill loses at most those few marks; their sales go again with
    // their client_ref, which the server already knows.
    if (!sinceMarkWrite_.isValid() || sinceMarkWrite_.nsecsElapsed() >= 19 * lastMarkWriteNs_)
        writeDoneMarks();
    pendingSalesCount().set(std::max(0, pendingSalesCount().value() - 1));
}

void OfflineSalesQueue::refuse(const QJsonObject& entry, const QString& error) {
    const QString ref = clientRefOf(entry);
    QList<QJsonObject> problems = readQueueList(kProblems);
    const bool known =
        !ref.isEmpty() && std::any_of(problems.begin(), problems.end(), [&](auto& p) {
            return textOf(p, QStringLiteral("client_ref")) == ref;
        });
    if (!known) {
        QJsonObject problem = entry;
        problem.insert(QStringLiteral("error"), error);
        problem.insert(QStringLiteral("client_ref"), ref);
        problems.append(problem);
        // Kept among the problems before it leaves the queue: a kill in between shows it twice
        // at worst, never not at all.
        writeQueueList(kProblems, problems);
    }
    markDone(entry);
}

QCoro::Task<int> OfflineSalesQueue::resendOfflineSales() {
    if (sending_ || !mayResend()) co_return 0;
    sending_ = true;
    struct Sending {
        bool& flag;
        ~Sending() { flag = false; }
    } sendingUntilDone{sending_};

    ApiSession& s = session();
    const QList<QJsonObject> sales = readQueueList(kSales);
    int sent = 0;
    for (const QJsonObject& sale : sales) {
        // A log-out or a support visit may have begun while the last sale was on its way.
        if (!mayResend()) break;
        if (!belongsHere(sale)) continue;
        try {
            co_await s.apiPost(QStringLiteral("/sales"),
                               sale.value(QStringLiteral("body")).toObject());
        } catch (const ApiError& e) {
            if (!refusesTheSale(e.status)) break;
            refuse(sale, e.message);
            continue;
        } catch (...) {
            writeDoneMarks();
            throw;
        }
        markDone(sale);
        ++sent;
    }
    // The queue without the sales that left it, read afresh so that one queued meanwhile stays.
    if (!pendingDone_.isEmpty() || store().contains(kDone))
        writeQueueList(kSales, readQueueList(kSales));
    co_return sent;
}

QList<RefusedSale> OfflineSalesQueue::refusedSales() {
    QList<RefusedSale> out;
    for (const QJsonObject& p : readQueueList(kProblems))
        out.append({textOf(p, QStringLiteral("label")), textOf(p, QStringLiteral("error")),
                    textOf(p, QStringLiteral("client_ref"))});
    return out;
}

void OfflineSalesQueue::acknowledgeProblem(const QString& clientRef) {
    QList<QJsonObject> problems = readQueueList(kProblems);
    const auto before = problems.size();
    if (clientRef.isEmpty()) {
        const auto it = std::find_if(problems.begin(), problems.end(), [](const QJsonObject& p) {
            return textOf(p, QStringLiteral("client_ref")).isEmpty();
        });
        if (it != problems.end()) problems.erase(it);
    } else {
        problems.removeIf([&](const QJsonObject& p) {
            return textOf(p, QStringLiteral("client_ref")) == clientRef;
        });
    }
    if (problems.size() != before) writeQueueList(kProblems, problems);
}

QList<WaitingSale> OfflineSalesQueue::waitingSales() {
    QList<WaitingSale> out;
    for (const QJsonObject& sale : readQueueList(kSales))
        out.append({textOf(sale, QStringLiteral("label")), !belongsHere(sale)});
    return out;
}

int OfflineSalesQueue::otherBusinessCount() {
    int n = 0;
    for (const WaitingSale& w : waitingSales()) n += w.otherBusiness ? 1 : 0;
    return n;
}

bool OfflineSalesQueue::takeUnreadableNotice() {
    return std::exchange(unreadableNotice_, false);
}

}  // namespace zamo
