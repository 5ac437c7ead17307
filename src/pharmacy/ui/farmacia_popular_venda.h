#pragma once
// The popular-pharmacy programme on the sale screen: F1 asks the service for the open sale's
// programme items (the prescription date checked first) and gives each item its answer; the
// accepted request is kept in the station's row; after the sale's commit, with its number, the
// confirmation runs, the linked coupon is printed and the row goes; a sale printed again prints its
// stored coupon. The answers are shown in "Retorno Farmácia popular".

#include "pharmacy/farmaciapopular/autorizacao_fp.h"

#include <QDate>
#include <QSqlDatabase>

#include <functional>
#include <memory>
#include <optional>

namespace TelaVenda {
class VendaAberta;
}

namespace farmacia::ui {

struct ContextoFPVenda {
    int loja = 1;
    std::function<QDate()> hoje = [] { return QDate::currentDate(); };
    std::function<std::unique_ptr<popular::ClienteFP>(QSqlDatabase, int estacao, int loja)> cliente;
    std::function<void(const QString& texto)> mostrar;                            // the answer dialog
    std::function<bool(const QStringList& linhas, int estacao)> imprimir;         // the coupon's raw print
};

// The answer dialog: the service's whole answer in its group, "[ESC] &Continuar" (or Esc) closes.
void MostrarRetornoFP(const QString& texto);

// The station's client, dialog and printer.
ContextoFPVenda ContextoFPVendaPadrao(int loja);

// The programme's items the programme did not authorise (the service down, or refused): asked
// whether to sell them outside the programme at the normal price, else whether to take them out
// of the sale ("Não" to both keeps them, to ask again).
void OferecerVendaForaDoPrograma(TelaVenda::VendaAberta& venda);

// Phase 1 on the open sale; false when refused before or by the service (said); an incomplete
// request is refused before anything is sent.
bool SolicitarFPVenda(TelaVenda::VendaAberta& venda, const ContextoFPVenda& c);
// Phase 2 after the commit; what the confirmation gave (nothing when no request was accepted). The
// station's request is forgotten also when the confirmation throws: it went with the posted sale.
std::optional<popular::Confirmacao> ConfirmarFPVenda(TelaVenda::VendaAberta& venda, int numeroVenda, const ContextoFPVenda& c);
// The stored coupon of a posted sale printed (none: nothing).
void ImprimirCupomDaVenda(QSqlDatabase db, int estacao, int numeroVenda, const ContextoFPVenda& c);

// Sets the sale screen's and the sale print's hooks.
void LigarFarmaciaPopularVenda(std::function<int()> loja);

}  // namespace farmacia::ui
