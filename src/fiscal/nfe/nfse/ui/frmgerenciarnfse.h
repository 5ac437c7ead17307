#pragma once
// "Gerenciamento de Notas Fiscais de Serviço": the service invoices of a period, the entry window
// opened empty ("Emitir") or on an invoice (double click), the cancellation of the text-layout
// municipality's invoices. Sending, printing and cancelling an RPS document at the municipality
// need an NFS-e provider, which this version does not bind: those buttons say so.

#include "fiscal/nfe/nfse/edicao.h"

#include <QPointer>
#include <QWidget>

class QDateEdit;
class QPushButton;
class QTableWidget;

namespace nfse {

class TFrmEmitirNFSE;

class TFrmGerenciarNFSE : public QWidget {
public:
    // `hoje`: the period ends there and starts 15 days before.
    TFrmGerenciarNFSE(QSqlDatabase db, int estacao, const QDate& hoje = QDate::currentDate(), QWidget* parent = nullptr);

    QDateEdit *de = nullptr, *ate = nullptr;
    QTableWidget* grade = nullptr;
    QPushButton *emitir = nullptr, *transmitir = nullptr, *imprimir = nullptr, *gerarPdf = nullptr, *cancelarNfse = nullptr;

    void Listar();
    // The entry window (created when needed), empty or on the invoice of that number.
    TFrmEmitirNFSE* AbrirEntrada(int numero = 0);
    void CancelarNota();
    int NumeroSelecionado() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QSqlDatabase db_;
    int estacao_;
    QPointer<TFrmEmitirNFSE> entrada_;
};

}  // namespace nfse
