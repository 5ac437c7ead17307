#pragma once
// TFrmEmitirNFE ("Emissão de NFe"): the NF-e entry form, a thin window over the headless note
// (nota_nfe.h). It binds each field to its nota1 column (written when left), shows each handler's
// answer (text, page, focus) through the message host, switches browsing and editing by one table
// of its controls, and hands the desk back what the generation asked for when it closes. The item
// grids sit in the pages "Produtos" and "Serviços" (painel_itens_nfe.h).

#include "invoicing/nfe/formulario_nfe.h"
#include "invoicing/emissao/nota_nfe.h"
#include "shell/principal/pesquisa/pesquisa.h"

#include <QSqlRecord>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace funcoes {
class EditorValor;
}

namespace nfeemissao {

class PainelItensNFe;

// The form's two imports, registered by the program (until then both buttons stay off): "Importar
// Pedido" (the order pick and its import), "Importar XML ou TXT" (the button's file dialog) and a
// file named by the command-file monitor. Each answers whether the note was filled, and tells the
// user itself.
struct ImportacoesFormNFe {
    std::function<bool(NotaNFe& nota, QWidget* janela)> pedido;
    std::function<bool(NotaNFe& nota, QPushButton* botao, QWidget* janela)> escolherArquivo;
    std::function<bool(NotaNFe& nota, const QString& arquivo)> arquivo;
};
void RegistrarImportacoesFormNFe(ImportacoesFormNFe importacoes);

class TFrmEmitirNFE : public QWidget {
public:
    explicit TFrmEmitirNFE(std::unique_ptr<NotaNFe> nota, QWidget* parent = nullptr);
    ~TFrmEmitirNFE() override;

    NotaNFe& Nota() { return *m_nota; }

    // "Nova Nota - [F2]", "Alterar - [F3]", "Salvar e Gerar - [F4]"
    void Novo();
    void Alterar();
    void Salvar();
    // A stored note loaded in browsing (the desk's "Editar Nota").
    bool AbrirNota(int numero);
    // "Importar Pedido" and "Importar XML ou TXT" (the button's dialog, or a file given).
    bool ImportarPedido();
    bool ImportarArquivo();
    bool ImportarXmlTxt(const QString& arquivo);

    // The look-up dialog (the shell's, unless a test answers it).
    std::function<std::optional<QSqlRecord>(const shell::ConfigPesquisa&)> pesquisar;
    // The desk: its list refreshed and located after a save and on close; the request taken once.
    std::function<void(int numero)> aoGravar;
    std::function<void(int numero, std::optional<nfedesk::PedidoGerenciaNFe> pedido)> aoFechar;

    // for the tests and the shell
    QPushButton* Botao(const QString& legenda) const;
    QTabWidget* Paginas() const { return m_paginas; }
    QTabWidget* Adicionais() const { return m_adicionais; }
    QWidget* Pagina(PaginaNFe p) const;
    QWidget* Campo(const QString& coluna) const;
    QLabel* RotuloTroco() const { return m_rotuloTroco; }
    QTableWidget* GradeParcelas() const { return m_parcelas; }
    QTableWidget* GradeVolumes() const { return m_volumes; }
    QTableWidget* GradeCupons() const { return m_cupons; }
    QComboBox* ListaPlanos() const { return m_planos; }
    // The controls switched by HabilitaBotoes, with whether each is on while editing.
    struct Chave {
        QWidget* controle;
        bool ligadoEditando;
    };
    const std::vector<Chave>& TabelaBotoes() const { return m_tabela; }
    void HabilitaBotoes();
    // Reads the note again into every control.
    // `lerBanco` false: nothing is read from the database (the lists, the choices of the drop-downs),
    // over a connection that fell and could not be made again.
    void Atualizar(bool lerBanco = true);

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    struct Ligacao {
        QString coluna;
        QWidget* controle;
    };
    void montar();
    QWidget* montarCabecalho();
    QWidget* montarValores();
    QWidget* montarParcelas();
    QWidget* montarAVista();
    QWidget* montarTransportadora();
    QWidget* montarEntrega();
    QWidget* montarVeiculo();
    QWidget* montarVolumes();
    QWidget* montarCupons();
    QWidget* montarReferenciadas();
    QWidget* montarInfAdicionais();
    QWidget* montarContingencia();
    QLineEdit* texto(const QString& coluna, int tamanho = 0);
    funcoes::EditorValor* moeda(const QString& coluna, const QString& rotulo, bool somenteLeitura = false);
    void ligarCombo(QComboBox* c, const QString& coluna);
    // Shows an answer: its text (and the save's own refusal after it), its page and its focus.
    bool Mostrar(const RespostaNFe& r);
    void Focar(CampoNFe c);
    void escolher(const shell::ConfigPesquisa& c, const QString& coluna, const std::function<RespostaNFe(const QString&)>& definir);
    void atualizarListas();
    void recarregarNaturezas();
    void trocarPagina(int indice);
    QString legendaFrete() const;

    std::unique_ptr<NotaNFe> m_nota;
    std::vector<Ligacao> m_ligacoes;
    std::vector<Chave> m_tabela;
    std::map<QString, QPushButton*> m_botoes;
    QTabWidget* m_paginas = nullptr;
    QTabWidget* m_adicionais = nullptr;
    std::map<PaginaNFe, QWidget*> m_paginasPorNome;
    PainelItensNFe* m_produtos = nullptr;
    PainelItensNFe* m_servicos = nullptr;
    QButtonGroup* m_frete = nullptr;
    QButtonGroup* m_tipoPagto = nullptr;
    QButtonGroup* m_tipoSE = nullptr;
    QButtonGroup* m_localEntrega = nullptr;
    QLabel* m_rotuloTroco = nullptr;
    QLabel* m_aguarde = nullptr;
    QTableWidget* m_parcelas = nullptr;
    QTableWidget* m_volumes = nullptr;
    QTableWidget* m_cupons = nullptr;
    QTableWidget* m_referenciadas = nullptr;
    QComboBox* m_planos = nullptr;
    QDateEdit* m_dataParcela = nullptr;
    funcoes::EditorValor* m_valorParcela = nullptr;
    std::vector<QWidget*> m_camposVolume;
    QLineEdit* m_ecf = nullptr;
    QLineEdit* m_coo = nullptr;
    QComboBox* m_modelo = nullptr;
    QLineEdit* m_chaveReferenciada = nullptr;
    std::vector<QWidget*> m_entrega;
    std::vector<QWidget*> m_transporte;
    int m_paginaAtual = 0;
    bool m_atualizando = false;
    bool m_encerrado = false;  // closed: its note handed back
};

// The form as the desk reaches it (desk/formulario_nfe.h): one instance at a time, a child of the
// main window, maximised, the main toolbar hidden meanwhile.
class FormularioEmissaoNFe : public nfedesk::FormularioNFe {
public:
    // Makes the note of each opening; `mostrar` shows the form (the shell's MDI area) and
    // `ocultarBarra` hides or shows the main toolbar.
    using CriarNota = std::function<std::unique_ptr<NotaNFe>()>;
    FormularioEmissaoNFe(CriarNota criar, std::function<void(QWidget*)> mostrar, std::function<void(bool)> barraVisivel);
    ~FormularioEmissaoNFe() override;

    bool AbrirVazio() override;
    bool AbrirNota(int numero, int loja, bool podeAlterar) override;
    bool GerarNFE(bool perguntar) override;
    // The command-file monitor's file: the form shown and the file imported and generated.
    bool ImportarXmlTxt(const QString& arquivo) override;
    void DefinirGerencia(nfedesk::GerenciaDoFormularioNFe* gerencia) override { m_gerencia = gerencia; }

    TFrmEmitirNFE* Aberto() const { return m_form; }

private:
    TFrmEmitirNFE* Abrir();
    CriarNota m_criar;
    std::function<void(QWidget*)> m_mostrar;
    std::function<void(bool)> m_barraVisivel;
    TFrmEmitirNFE* m_form = nullptr;
    nfedesk::GerenciaDoFormularioNFe* m_gerencia = nullptr;
};

}  // namespace nfeemissao
