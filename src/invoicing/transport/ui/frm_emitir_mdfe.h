#pragma once
// "Emissão de MDF-e (Manifesto de documentos fiscais Eletrônico)": the thin window over the MDF-e
// entry (entrada_mdfe.h). F2 "Novo", F3 "Alterar", F4 "Salvar e Gerar", Esc closes; the generation
// runs on the MDF-e desk's worker. Tabs "Geral", "Documentos", "Modal" (the road modal and its
// sub-tabs), "Totalizadores" and "Informações Adicionais"; each list has its fields, "Incluir", a
// grid and "Excluir". The document key, the driver and the vehicle have a look-up button (F8 in the
// field) while the manifest is being edited.

#include "invoicing/nfe/trabalhador.h"
#include "invoicing/transport/entrada_mdfe.h"
#include "invoicing/transport/gerencia_transporte.h"
#include "shell/principal/pesquisa/pesquisa.h"

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace transportdesk {

// A field of the window: its name, the column it fills, its caption and kind.
struct CampoJanelaMDFe;

class TFrmEmitirMDFe : public QWidget {
public:
    // `transportadora`: the station's MDFE_emitente_transportadora is 0 (CT-e listed).
    TFrmEmitirMDFe(QSqlDatabase db, nfedesk::Trabalhador<GerenciaTransporte>& trabalhador, bool transportadora,
                   QWidget* parent = nullptr);
    ~TFrmEmitirMDFe() override;

    // The management desk's double-click: an existing manifest.
    bool Abrir(int numero);
    void Novo();
    void Alterar();
    void SalvarEGerar();
    // Told after each generation and when the window closes (the management desk lists again).
    std::function<void()> aoMudar;
    // The look-up dialog (document keys, carriers, vehicles): the shell's by default.
    std::function<std::optional<QSqlRecord>(const shell::ConfigPesquisa&)> pesquisar;

    EntradaMDFe& Entrada() { return m_entrada; }
    // A field by its name (a column of the manifest or of a list).
    QWidget* Campo(const QString& nome) const;
    QPushButton* BotaoIncluir(ListaMDFe lista) const;
    QPushButton* BotaoExcluir(ListaMDFe lista) const;
    // The look-up button of a field ("chave_documento", "codigo_condutor", "codigo_veiculo").
    QPushButton* BotaoPesquisa(const QString& campo) const;
    QTableWidget* Grade(ListaMDFe lista) const;
    QTabWidget* Paginas() const { return m_paginas; }
    QPushButton* BotaoNovo() const { return m_novo; }
    QPushButton* BotaoAlterar() const { return m_alterar; }
    QPushButton* BotaoSalvar() const { return m_salvar; }

    struct Painel;

protected:
    bool eventFilter(QObject* o, class QEvent* e) override;
    void keyPressEvent(class QKeyEvent* e) override;
    void closeEvent(class QCloseEvent* e) override;

private:
    void Montar();
    void LimitarCampos();
    QWidget* Formulario(const std::vector<CampoJanelaMDFe>& campos, QWidget* pai, std::vector<QWidget*>* criados);
    QWidget* MontarPainel(ListaMDFe lista, QWidget* pai);
    void Incluir(Painel& p);
    void Excluir(Painel& p);
    void Recarregar(Painel& p);
    void RecarregarTudo();
    void Contadores();
    // "Valor Total" and "Peso (KG)" as the row holds them (after the documents changed).
    void Totais();
    void Cidades(QComboBox* cidades, QComboBox* estado);
    void AbrirAverbacoes();
    void Pesquisar(const QString& campo);
    void VerificarCondutor();
    void VerificarVeiculo();
    QString Gravar();
    void Carregar();
    void AtualizarBotoes();
    void Mostrar(QWidget* w);
    std::map<QString, QVariant> Valores(const std::vector<CampoJanelaMDFe>& campos) const;
    void Limpar(const std::vector<CampoJanelaMDFe>& campos);
    void Ler(const CampoJanelaMDFe& c, const QVariant& v);

    QSqlDatabase m_db;
    std::optional<std::vector<std::pair<QString, int>>> m_estados;  // abbreviation, code; read on the first state field
    EntradaMDFe m_entrada;
    nfedesk::Trabalhador<GerenciaTransporte>& m_trabalhador;
    QTabWidget* m_paginas = nullptr;
    QPushButton* m_novo = nullptr;
    QPushButton* m_alterar = nullptr;
    QPushButton* m_salvar = nullptr;
    std::vector<QWidget*> m_edicao;  // enabled only while the manifest is being edited
    std::vector<std::pair<QString, QPushButton*>> m_pesquisas;  // field, its look-up button
    std::vector<std::unique_ptr<Painel>> m_paineis;
    bool m_limiteCondutores = false;
};

}  // namespace transportdesk
