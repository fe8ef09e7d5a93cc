#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <any>
#include <optional>

namespace zamo {

// What open forms carry across a rebuild of the application. A change of language builds every
// page afresh (the root closes them all and chooses the first screen again), so a form whose
// loss costs typing (a sale being made, an expense being written) hands in its draft when the
// root collects, and the form of the same kind built afterwards takes it back. Drafts live only
// through one rebuild: what no form took is dropped, so a draft never reaches a later form.
class RebuildDrafts : public QObject {
    Q_OBJECT
public:
    static RebuildDrafts& instance();

    // The root, just before it closes every page: each open form gets collecting() and puts its
    // draft.
    void collect();
    // The root, once the new pages are built.
    void dropUntaken() { drafts_.clear(); }

    void put(const QString& kind, std::any draft) { drafts_.insert(kind, std::move(draft)); }
    bool has(const QString& kind) const { return drafts_.contains(kind); }
    template <class T>
    std::optional<T> take(const QString& kind) {
        const auto it = drafts_.find(kind);
        if (it == drafts_.end()) return std::nullopt;
        const T* draft = std::any_cast<T>(&*it);
        std::optional<T> out = draft ? std::optional<T>(*draft) : std::nullopt;
        drafts_.erase(it);
        return out;
    }

    // The kind under which the New sale form keeps its sale.
    static constexpr char saleKind[] = "sale";

Q_SIGNALS:
    void collecting();

private:
    QHash<QString, std::any> drafts_;
};

}  // namespace zamo
