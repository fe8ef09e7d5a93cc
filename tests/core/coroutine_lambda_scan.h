#pragma once

// Finds the two lambda shapes that GCC 12 compiles into double destruction or dangling
// frames: a coroutine lambda with captures (its captures live in the closure, not in the
// frame), and a lambda written inside a co_await expression (passed on as a temporary
// std::function, it is destroyed twice). Text-based, so it sees through any spacing and
// line breaks; comments and string literals are blanked first.
#include <QList>
#include <QRegularExpression>
#include <QString>

namespace zamo::test {

// The code with comments and the insides of string and character literals replaced by
// blanks; line breaks stay, so offsets keep their line numbers.
inline QString blankCommentsAndLiterals(const QString& code) {
    QString out = code;
    const qsizetype n = code.size();
    auto blank = [&](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to && k < n; ++k)
            if (out[k] != u'\n') out[k] = u' ';
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = code[i];
        if (c == u'/' && i + 1 < n && code[i + 1] == u'/') {
            qsizetype end = code.indexOf(u'\n', i);
            if (end < 0) end = n;
            blank(i, end);
            i = end;
        } else if (c == u'/' && i + 1 < n && code[i + 1] == u'*') {
            qsizetype end = code.indexOf(QStringLiteral("*/"), i + 2);
            end = end < 0 ? n : end + 2;
            blank(i, end);
            i = end;
        } else if (c == u'R' && i + 1 < n && code[i + 1] == u'"' &&
                   (i == 0 || !(code[i - 1].isLetterOrNumber() || code[i - 1] == u'_'))) {
            const qsizetype open = code.indexOf(u'(', i + 2);
            if (open < 0) break;
            const QString close = u')' + code.mid(i + 2, open - i - 2) + u'"';
            qsizetype end = code.indexOf(close, open);
            end = end < 0 ? n : end + close.size();
            blank(i + 1, end);
            i = end;
        } else if (c == u'"' ||
                   (c == u'\'' && !(i > 0 && code[i - 1].isLetterOrNumber()))) {  // not 1'000
            qsizetype j = i + 1;
            while (j < n && code[j] != c && code[j] != u'\n') j += code[j] == u'\\' ? 2 : 1;
            blank(i + 1, j);
            i = j + 1;
        } else {
            ++i;
        }
    }
    return out;
}

inline int lineAt(const QString& code, qsizetype offset) {
    return int(QStringView(code).first(offset).count(u'\n')) + 1;
}

// From the closing bracket at `close` back to its opening one; -1 when unbalanced.
inline qsizetype matchingOpen(const QString& code, qsizetype close, QChar open, QChar shut) {
    int depth = 0;
    for (qsizetype k = close; k >= 0; --k) {
        if (code[k] == shut)
            ++depth;
        else if (code[k] == open && --depth == 0)
            return k;
    }
    return -1;
}

inline qsizetype skipSpaceBack(const QString& code, qsizetype k) {
    while (k >= 0 && code[k].isSpace()) --k;
    return k;
}

// Lines of the lambdas with a non-empty capture list whose return type is a QCoro task.
inline QList<int> capturingCoroutineLambdas(const QString& source) {
    const QString code = blankCommentsAndLiterals(source);
    static const QRegularExpression arrow(QStringLiteral(R"(->\s*(?:QCoro\s*::\s*)?Task\s*<)"));
    static const QStringList specifiers{QStringLiteral("mutable"), QStringLiteral("noexcept"),
                                        QStringLiteral("constexpr")};
    QList<int> lines;
    for (auto m = arrow.globalMatch(code); m.hasNext();) {
        qsizetype k = skipSpaceBack(code, m.next().capturedStart() - 1);
        for (bool more = true; more;) {
            more = false;
            for (const QString& word : specifiers) {
                if (k + 1 >= word.size() &&
                    QStringView(code).sliced(k + 1 - word.size(), word.size()) == word) {
                    k = skipSpaceBack(code, k - word.size());
                    more = true;
                }
            }
        }
        if (k < 0 || code[k] != u')') continue;
        k = matchingOpen(code, k, u'(', u')');
        if (k < 0) continue;
        k = skipSpaceBack(code, k - 1);
        if (k < 0 || code[k] != u']') continue;
        const qsizetype open = matchingOpen(code, k, u'[', u']');
        if (open < 0) continue;
        if (!QStringView(code).sliced(open + 1, k - open - 1).trimmed().isEmpty())
            lines << lineAt(code, open);
    }
    return lines;
}

// Lines of the co_await expressions that have a lambda written inside them.
inline QList<int> lambdasInsideCoAwait(const QString& source) {
    const QString code = blankCommentsAndLiterals(source);
    static const QRegularExpression coAwait(QStringLiteral(R"(\bco_await\b)"));
    // A capture list: a bracket not right after a name, a closing bracket or parenthesis
    // (those are subscripts), followed by a parameter list, a body or `mutable`.
    static const QRegularExpression lambda(
        QStringLiteral(R"((?<![\w\]\)\s])\s*\[[^\[\]]*\]\s*(?:\(|\{|mutable\b))"));
    QList<int> lines;
    for (auto m = coAwait.globalMatch(code); m.hasNext();) {
        const qsizetype start = m.next().capturedEnd();
        qsizetype end = start;
        int depth = 0;
        for (; end < code.size(); ++end) {
            const QChar c = code[end];
            if (c == u'(' || c == u'[' || c == u'{')
                ++depth;
            else if ((c == u')' || c == u']' || c == u'}') && --depth < 0)
                break;
            else if (c == u';' && depth == 0)
                break;
        }
        if (lambda.match(code.mid(start, end - start)).hasMatch()) lines << lineAt(code, start);
    }
    return lines;
}

}  // namespace zamo::test
