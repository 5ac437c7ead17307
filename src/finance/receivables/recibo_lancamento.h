#pragma once
// The receipt of a posting of the receipt of accounts, printed again from the menu: the posting read
// by its number and, by the station's receipt printer kind, the text receipt's writes or the graphic
// receipt (the documents paid, the payment's parts, the customer's remaining open receivables at
// their last computed values). A station whose printer kind prints neither is told so, never that
// it was printed.

#include "cash/recebimento/comprovantes_recebimento.h"

#include "platform/report/relatorio.h"

#include <QDateTime>
#include <QSqlDatabase>

#include <functional>
#include <memory>

namespace ContasReceber {

struct ResultadoRecibo {
    bool impresso = false;
    QString mensagem;  // what the window says afterwards
};

// Prints the receipt of the posting `lancamento` with the station's settings.
ResultadoRecibo ImprimirReciboLancamento(QSqlDatabase db, int lancamento, const QString& titulo, const QDateTime& agora);

// The receipt of the posting where no receipt printer prints it (none chosen, a kind that prints no
// receipt, the text kind with no printer installed): the graphic receipt through the options window,
// to be previewed, printed on a system printer or saved as PDF; the message then says how a
// receipt printer is set. `impressora`: the station's kind as chosen.
ResultadoRecibo ReciboParaVisualizar(QSqlDatabase db, int lancamento, const QString& impressora,
                                     const QString& impressoraSistema);
// Whether the system has a printer the text receipt can go to.
bool HaImpressoraNoSistema();

extern const QString kComoEscolherImpressora;  // where the receipt printer is chosen

// The graphic receipt of a posting (none when the posting has no document), with the store's logo
// at its head when the file the logo setting names is a picture.
std::unique_ptr<report::Relatorio> ReciboGraficoLancamento(QSqlDatabase db, int lancamento);

// Where the station's logo file is (set by the program from the fiscal settings; unset: no logo).
std::function<QString()>& CaminhoLogoRecibo();

extern const QString kImpressaoEnviada;     // "Impressão Enviada Com Sucesso!"
extern const QString kLancamentoNaoAchado;  // "Número Do Lançamento não encontrado!"

}  // namespace ContasReceber
