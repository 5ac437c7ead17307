#pragma once
// "Emissão de CTe (Conhecimento de Transporte Eletrônico)": the thin window over the CT-e entry
// (entrada_cte.h). F2 "Novo", F3 "Alterar", F4 "Salvar e Gerar", Esc closes, Enter moves to the next
// field; the generation runs on the CT-e desk's worker. Four tabs: "Geral" (operation, places of
// the service, road data, cargo units and referenced NF-e), "Envolvidos" (the parties),
// "Valores" (components and taxes) and "Informações Adicionais" (observations).

#include "invoicing/nfe/trabalhador.h"
#include "invoicing/transport/entrada_cte.h"
#include "invoicing/transport/gerencia_transporte.h"
#include "shell/principal/pesquisa/pesquisa.h"

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace transportdesk {

class TFrmEmitirCTe : public QWidget {
public:
    TFrmEmitirCTe(QSqlDatabase db, nfedesk::Trabalhador<GerenciaTransporte>& trabalhador, QWidget* parent = nullptr);
    ~TFrmEmitirCTe() override;

    // The management desk's double-click: an existing CT-e.
    bool Abrir(int numero);
    void Novo();
    void Alterar();
    void SalvarEGerar();
    // Told after each generation and when the window closes (the management desk lists again).
    std::function<void()> aoMudar;
    // The look-up dialog (CFOP, customers): the shell's by default.
    std::function<std::optional<QSqlRecord>(const shell::ConfigPesquisa&)> pesquisar;

    EntradaCTe& Entrada() { return m_entrada; }
    // A line field by its name (a column of `cte`, or "un_carga", "qtd_carga", "chave_nfe",
    // "componente", "valor_componente", a party's "codigo_…"/"nome_…").
    QLineEdit* Campo(const QString& nome) const;
    // A list by its name (the lists of ListasCTe(), "cst_icms", "estado_ini", "codigo_cidade_ini",
    // "estado_fim", "codigo_cidade_fim", "tipo_medida").
    QComboBox* Lista(const QString& nome) const;
    QPlainTextEdit* Texto(const QString& nome) const;  // "obscont", "obsfisco", "obs"
    QTableWidget* Grade(const QString& tabela) const;  // by the list's table
    QTabWidget* Paginas() const { return m_paginas; }
    QCheckBox* Globalizado() const { return m_globalizado; }
    QCheckBox* Declaracao() const { return m_declaracao; }
    QPushButton* BotaoNovo() const { return m_novo; }
    QPushButton* BotaoAlterar() const { return m_alterar; }
    QPushButton* BotaoSalvar() const { return m_salvar; }
    QPushButton* BotaoIncluirNota() const { return m_incluirNota; }
    QPushButton* BotaoIncluirUnidade() const { return m_incluirUnidade; }
    QPushButton* BotaoIncluirComponente() const { return m_incluirComponente; }
    // The look-up button beside "cfop" or a party's code field.
    QPushButton* BotaoPesquisa(const QString& campo) const;

protected:
    void keyPressEvent(class QKeyEvent* e) override;
    void closeEvent(class QCloseEvent* e) override;
    bool eventFilter(QObject* o, class QEvent* e) override;

private:
    QWidget* montarGeral();
    QWidget* montarEnvolvidos();
    QWidget* montarValores();
    QWidget* montarInformacoes();
    // "Total Serviço" and "Valor ICMS" as the row holds them (computed by the entry)
    void MostrarTotais();
    // every value of the row (the ones the generation computed among them)
    void MostrarValores();
    void LimitarCampos(QSqlDatabase db);
    QString m_recusaCampos;  // the last post's refusal of a field too long for its column
    QLineEdit* novoCampo(const QString& nome, QWidget* pai);
    QComboBox* novaLista(const QString& nome, QWidget* pai);
    QTableWidget* novaGrade(const QString& tabela, const QStringList& titulos, QWidget* pai);
    // The form into the row: the first place of the service that is missing, else empty.
    QString Gravar();
    void AtualizarBotoes();
    void Carregar();
    void CarregarCidades(const QString& sufixo);
    void PrepararListas();
    void AtualizarGrade(const QString& tabela);
    void ExcluirLinha(const QString& tabela, int codigo);
    void VerificarParte(const QString& campo);
    void PesquisarParte(const QString& campo);
    void PesquisarCfop();
    void Focar(const QString& campo, const char* aba);

    EntradaCTe m_entrada;
    nfedesk::Trabalhador<GerenciaTransporte>& m_trabalhador;
    QTabWidget* m_paginas = nullptr;
    QPushButton* m_novo = nullptr;
    QPushButton* m_alterar = nullptr;
    QPushButton* m_salvar = nullptr;
    QPushButton* m_incluirNota = nullptr;
    QPushButton* m_incluirUnidade = nullptr;
    QPushButton* m_incluirComponente = nullptr;
    QCheckBox* m_globalizado = nullptr;
    QCheckBox* m_declaracao = nullptr;
    QCheckBox* m_alteraTomador = nullptr;
    bool m_carregando = false;
    std::optional<QString> m_ufEmitente;
    std::vector<std::pair<QString, QLineEdit*>> m_campos;
    std::vector<std::pair<QString, QComboBox*>> m_listas;
    std::vector<std::pair<QString, QPlainTextEdit*>> m_textos;
    std::vector<std::pair<QString, QTableWidget*>> m_grades;
    std::vector<std::pair<QString, QPushButton*>> m_pesquisas;
};

}  // namespace transportdesk
