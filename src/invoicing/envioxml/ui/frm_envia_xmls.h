#pragma once
// The three XML mailing windows (TFrmEnviaXmlsNFe, TFrmEnviaXmlsSAT, TFrmEnviaXmlsNFCe): one window
// over envio_xml.h whose kind decides its caption, statuses, list columns and buttons. It binds the
// period, customer, status and recipients, shows the list and calls the headless routines.

#include "invoicing/config/estacao/sonda_nfce.h"
#include "invoicing/envioxml/envio_xml.h"

#include <QSqlRecord>
#include <QWidget>

#include <functional>
#include <vector>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace envioxml {

enum class TipoEnvio { NFe, SAT, NFCe, CTe, MDFe };

class FrmEnviaXmls : public QWidget {
    Q_OBJECT
public:
    FrmEnviaXmls(TipoEnvio tipo, QSqlDatabase db, nfedesk::LojaNFe loja = {}, QWidget* parent = nullptr);
    ~FrmEnviaXmls() override;

    // The folder the exports go to (a folder dialog by default; empty: cancelled).
    std::function<QString()> escolherPasta;
    // The NFC-e row consult's component configuration (the station's by default).
    fiscalconfig::ConfiguradorNFCe configurarNFCe;
    ContextoEnvio& Contexto() { return ctx_; }

    QDateEdit* de = nullptr;
    QDateEdit* ate = nullptr;
    QLineEdit* codigo = nullptr;
    QLabel* cliente = nullptr;
    QComboBox* status = nullptr;
    QLineEdit* destinatarios = nullptr;
    QTableWidget* lista = nullptr;
    QPushButton* enviar = nullptr;
    QPushButton* exportar = nullptr;
    QPushButton* imprimir = nullptr;  // NFC-e only
    QPushButton* cancelar = nullptr;

    void Recarregar();
    void EnviarClick();
    void ExportarClick();
    void ImprimirClick();
    void ConsultarLinha(int linha);
    void CodigoAlterado();
    void PesquisarCliente();
    FiltroEnvio Filtro() const;
    const ResultadoEnvio& UltimoResultado() const { return ultimo_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QWidget* painelFiltros();
    QWidget* painelBotoes();
    void ligar();
    void preencher(int linha, const QSqlRecord& r);

    TipoEnvio tipo_;
    ContextoEnvio ctx_;
    nfedesk::LojaNFe loja_;
    int codigoCliente_ = 0;
    std::vector<QSqlRecord> linhas_;
    ResultadoEnvio ultimo_;
};

// Registers the three windows under their menu classes.
void RegistrarFormulariosEnvioXml(std::function<QSqlDatabase()> conexao, std::function<nfedesk::LojaNFe()> loja);

}  // namespace envioxml
