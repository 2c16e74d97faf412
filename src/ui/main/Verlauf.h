#pragma once

#include <QtGlobal>

#include <deque>
#include <optional>

class QTextDocument;

namespace velmora {

// The undo history across whole-text transforms: before each transform the shown document is
// kept whole, with its own typing history, cursor and scroll position, and undo and redo cross
// between the kept documents. They have a memory budget, past which the oldest go.
class Verlauf
{
public:
    // Estimated bytes of the kept documents: 16 MiB, about 200 steps back over a text at the
    // limit, and a small share of what the program needs anyway.
    static constexpr qsizetype Budget = 16 * 1024 * 1024;

    struct Stand
    {
        QTextDocument* Dokument;
        int Anker;
        int Position;
        int Bildlauf;
    };

    Verlauf() = default;
    ~Verlauf();
    Verlauf(const Verlauf&) = delete;
    Verlauf& operator=(const Verlauf&) = delete;

    // A text that replaces the document: nothing before it can be reached.
    void Leere();
    // A transform is about to replace the shown document jetzt.
    void Transformiert(const Stand& jetzt);
    // A new edit, as in any editor, ends the way forward.
    void Bearbeitet();
    // The kept document to show instead of jetzt, which is kept for the other way; none where
    // there is none.
    std::optional<Stand> Zurueck(const Stand& jetzt);
    std::optional<Stand> Vor(const Stand& jetzt);

    int SchritteZurueck() const { return static_cast<int>(m_Zurueck.size()); }
    int SchritteVor() const { return static_cast<int>(m_Vor.size()); }
    // The estimated bytes of the kept documents.
    qsizetype Kosten() const;

private:
    static void Verwirf(std::deque<Stand>& staende);
    void HalteBudget();

    std::deque<Stand> m_Zurueck;
    std::deque<Stand> m_Vor;
};

} // namespace velmora
