#pragma once
// "Gerenciamento de Notas Fiscais de Serviço": the service invoices of a period or of a search, the
// entry window opened empty ("Emitir") or on an invoice (double click), and the invoice's RPS
// document through the desk's NFS-e component: transmitted, cancelled, printed, turned into PDF and
// mailed. A municipality without an NFS-e provider in this version is told so on sending and
// cancelling; the text-layout municipality's cancel only marks the row.

#include "invoicing/nfse/desk.h"
#include "invoicing/nfse/edicao.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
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
    QPushButton *emitir = nullptr, *transmitir = nullptr, *imprimir = nullptr, *gerarPdf = nullptr, *cancelarNfse = nullptr,
                *enviarEmail = nullptr, *buscar = nullptr;
    QComboBox* pesquisaPor = nullptr;   // "Número", "Cliente"
    QLineEdit* valorPesquisa = nullptr;
    QLabel* lblMensagem = nullptr;      // the waiting panel, shown while transmitting

    // The recipient's prompt ("Enviar e-mail" / "Destinatário"); nullopt: cancelled. Tests replace it.
    std::function<std::optional<QString>(const QString& sugestao)> pedirDestinatario;

    void Listar();
    // "Buscar NFSE".
    void Buscar();
    void Transmitir();
    void ImprimirRps();
    void GerarPdf();
    void EnviarPorEmail();
    TNFSeComponente& Componente() { return *componente_; }
    // The entry window (created when needed), empty or on the invoice of that number.
    TFrmEmitirNFSE* AbrirEntrada(int numero = 0);
    void CancelarNota();
    int NumeroSelecionado() const;
    // The open-time warnings (no certificate, no municipality, no series, read with the component's
    // configuration when the desk was made), shown on the first show.
    void AvisarAoAbrir();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    TFrmGerenciarNFSE(QSqlDatabase db, int estacao, const QDate& hoje, AberturaNFSe abertura, QWidget* parent);
    void mostrar(const std::vector<NotaServicoListada>& notas);
    void atualizarBotoes();

    QSqlDatabase db_;
    int estacao_;
    QPointer<TFrmEmitirNFSE> entrada_;
    std::unique_ptr<TNFSeComponente> componente_;
    std::vector<ResultadoNFSe> avisos_;
    bool avisado_ = false;
};

}  // namespace nfse
