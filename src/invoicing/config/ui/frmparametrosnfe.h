#pragma once
// "Parâmetros Gerais": the station's fiscal parameters, a thin window over TEditorParametrosNFE.
// Its pages are the shared settings page frame over the declared bindings (ligacoes_nfe.h);
// "&Confirmar" writes the copy and re-applies the configuration once, "C&ancelar", Esc or closing
// drop it, asking when something changed.

#include "invoicing/config/estacao/editor_parametros.h"
#include "invoicing/config/estacao/ligacoes_nfe.h"

#include <QDialog>
#include <QVariantMap>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QTabWidget;
class QGroupBox;

namespace parametros {
class PaginasParametros;
}

class TFrmParametrosNFE : public QDialog {
public:
    // `atualizar`: the configuration run; `escolherCertificado`: the store's picker (empty: cancelled).
    TFrmParametrosNFE(QSqlDatabase db, int estacao, int loja, std::function<void()> atualizar,
                      std::function<QString()> escolherCertificado = {}, QWidget* parent = nullptr);

    fiscalconfig::TEditorParametrosNFE& Editor() { return editor_; }
    fiscalconfig::TLigacoesNFE& Ligacoes() { return ligacoes_; }
    parametros::PaginasParametros* Paginas() const { return paginas_; }
    // The control of a column.
    QWidget* Campo(const QString& coluna) const;
    // Texts typed and not yet left into the copy (the confirm does it first).
    void LerCampos();
    bool Confirmar();
    void Cancelar();
    // "Importar certificado": the file checked and copied into the store; its serial and password
    // fill the fields (the service invoices' pair when `servicos`). The reason when refused, empty
    // when imported.
    QString ImportarCertificado(const QString& arquivo, const QString& senha, bool servicos = false);
    // "Importar cadeia": the CA certificates of a file (the ITI's bundle) into the trust folder; the
    // counts of added, already there and refused (each with its reason), or why nothing was read.
    QString ImportarCadeia(const QString& arquivo);
    // "&Empresas": a new company from the station's first row.
    void IncluirEmpresa();
    // "Importar Configurações": the emitter of the row chosen in the look-up (nothing: cancelled).
    void ImportarEmitente(const std::optional<QVariantMap>& linha);
    // "OK" of the partner's login: the message shown when refused, empty when the page opened.
    QString EntrarParceiro(const QString& codigo, const QString& senha);
    // The checkout logo from a JPEG file, fitted into its box.
    QString CarregarLogo(const QString& arquivo);

    // The look-ups the window opens (tests answer them): the emitter rows and the cities.
    std::function<std::optional<QVariantMap>()> pesquisarEmitente;

protected:
    void reject() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void montar();
    void aposMudar();
    bool podeDescartar();
    void mostrarLogo();
    void enderecosServicos();
    void mostrarEnderecos();
    bool enderecosAlterados() const;

    fiscalconfig::TEditorParametrosNFE editor_;
    fiscalconfig::TLigacoesNFE ligacoes_;
    std::function<void()> atualizar_;
    std::function<QString()> escolherCertificado_;
    parametros::PaginasParametros* paginas_ = nullptr;
    QGroupBox* loginParceiro_ = nullptr;
    QLabel* logo_ = nullptr;
    QLineEdit* pastaEndpoints_ = nullptr;
    QLineEdit* arquivoCA_ = nullptr;
    QString pessoa_;
    bool fechando_ = false;
};
