#pragma once
// The offline NFC-e log: the passes of the background resend that ended with an error to correct
// (status 2), listed while the pair is still in that status. A pass not yet seen is always listed,
// whatever its date; the period narrows only the passes already seen. Opening a pass marks it seen
// once and gives the sale's items; printing hands the sale's number to the sale print.

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <vector>

namespace fiscalconfig {

struct PassagemNFCeOffline {
    int id = 0;
    int vendaSemRetorno = 0, vendaOffline = 0;
    int statusSemRetorno = 0, statusOffline = 0;
    QString textoSemRetorno, textoOffline;  // the statuses' texts (a blank for the other side)
    QDateTime data;
    QString log;
    bool visualizado = false;
    QDate dataVisualizado;
    // The sale the row names: the offline one when it has one, else the one without answer.
    int VendaDosItens() const { return vendaOffline >= 1 ? vendaOffline : (vendaSemRetorno > 0 ? vendaSemRetorno : 0); }
    // The sale to print: the one without answer first.
    int VendaImpressa() const { return vendaSemRetorno >= 1 ? vendaSemRetorno : (vendaOffline > 0 ? vendaOffline : 0); }
};

// "NÃO VERIFICADO", "COM ERRO PARA CORRIGIR", "CANCELAR NFCE", "INUTILIZAR NFCE", "CONCLUÍDO"; the
// offline side knows 1, 2 and 5 only; empty otherwise.
QString TextoStatusNFCeOffline(int codigo, bool ladoOffline);

class TLogNFCeOffline {
public:
    explicit TLogNFCeOffline(QSqlDatabase db) : db_(db) {}
    // The passes to correct, by ID; both dates are needed (an empty one leaves the list unread).
    std::vector<PassagemNFCeOffline> Listar(const QDate& de, const QDate& ate) const;
    // Marks the pass seen (once: a pass already seen keeps its date) and gives the sale's items,
    // cheapest share first.
    std::vector<QVariantMap> Abrir(const PassagemNFCeOffline& p) const;
    // Prints the row's sale through `imprimir` (the sale print); false when the row names none.
    static bool Imprimir(const PassagemNFCeOffline& p, const std::function<void(int)>& imprimir);

private:
    QSqlDatabase db_;
};

}  // namespace fiscalconfig
