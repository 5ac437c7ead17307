#pragma once
// "Cadastro de produtos": the registry's window over the rules of products/cadastro.h, kits.h,
// grade.h, pesquisa.h and foto.h. It binds the record's fields, keeps the browse and edit states,
// maps the function keys and shows the rules' messages; nothing is decided here.

#include "products/cadastro.h"
#include "products/estoque.h"
#include "products/modelo.h"
#include "products/paginas_cadastro.h"

#include <QSqlDatabase>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace pesquisa {
class PesquisaAtrasada;
class Temporizador;
}

class TFrmCadastroProdutos : public QWidget {
    Q_OBJECT
public:
    TFrmCadastroProdutos(QSqlDatabase db, UFuncoesProdutos::Sessao sessao, int estacao, QWidget* parent = nullptr,
                         std::unique_ptr<pesquisa::Temporizador> temporizador = nullptr);
    ~TFrmCadastroProdutos() override;
    // As the goods receipt opens it: a modal window; the product chosen or saved last (0: none).
    static qint64 ExecutarModal(QSqlDatabase db, UFuncoesProdutos::Sessao sessao, int estacao, QWidget* pai);
    // Who the stock history rows of this form name.
    const UFuncoesProdutos::Sessao& SessaoEstoque() const { return m_estoque.SessaoAtual(); }

    // Pages of Paginas, in index order.
    enum Pagina { PaginaPesquisa, PaginaCadastro, PaginaLote, PaginaGrade, PaginaFornecedor, PaginaGrafico, PaginaConversao };

    QTabWidget* Paginas;
    QTabWidget* cxPageControl2;
    QPushButton *incluir, *excluir, *alterar, *salvar, *abandonar;
    QComboBox* CampoPesquisa;
    QLineEdit* ChavePesquisa;
    QTableView* GridTable;
    ModeloPesquisa* Produtos;
    QCheckBox* cod_automatico;

    // The record's control of a column (QLineEdit or QCheckBox), or null.
    QWidget* Campo(const QString& coluna) const;
    void Definir(const QString& coluna, const QVariant& valor);

    // The business segment: 4 (pharmacy) shows the pharmacy fields.
    void DefinirRamoAtividade(int ramo);
    void Carregar(qint64 codigo);
    void Incluir();
    void Alterar();
    bool Salvar();
    void Abandonar();
    void Excluir();
    void Duplicar();
    void Pesquisar();
    // The main picture from a file (the file button, or the webcam's capture).
    bool CarregarFoto(const QString& arquivo);
    bool EmEdicao() const;
    qint64 CodigoAtual() const;

    // Grade, batch and kit pages.
    QComboBox *tamanho, *cor;
    QLineEdit *qtd_grade, *lote, *validade_lote, *qtd_lote, *codigo_kit, *qtd_kit;
    QLabel *lbLote = nullptr, *lbValidade = nullptr;
    QPushButton *Salvar2, *excluir2, *Salvar3, *Excluir3, *salvar7, *excluir7, *imprimir;
    QPushButton *incluir2, *alterar2, *Abandonar2, *Incluir3, *Alterar3, *Abandonar3, *incluir7, *alterar7, *abandonar7, *pesquisaKit;
    QTableView *GridGrade, *GridLote, *GridKit;
    ModeloPesquisa *ModeloGrade, *ModeloLote, *ModeloKit;
    void SalvarGrade();
    void ExcluirGrade();
    void SalvarLote();
    void SalvarKit();
    // A row of the grade, batch or kit page open for inclusion or alteration.
    bool LinhaEmEdicao() const;

    // The pages that list rows of the product (supplier codes, unit conversions,
    // history, gallery): a grid, the editors of a new row and its buttons.
    struct Lista {
        QWidget* pagina = nullptr;
        ModeloPesquisa* modelo = nullptr;
        QTableView* grade = nullptr;
        std::map<QString, QLineEdit*> editores;
        QPushButton* salvar = nullptr;
        QPushButton* excluir = nullptr;
        paginas_cadastro::Lista tipo = paginas_cadastro::Lista::Historico;
        QString sql;      // the rows of the product (:nCOD)
        QString chave;    // the key a row is found (and deleted) by
    };
    Lista* ListaFornecedor = nullptr;
    Lista* ListaConversao = nullptr;
    Lista* ListaHistorico = nullptr;
    // The price tables, edited in place: each row is written as soon as it names its table.
    QTableView* GridTabelaPreco = nullptr;
    class QStandardItemModel* ModeloTabelaPreco = nullptr;
    Lista* ListaGaleria = nullptr;
    // The gallery's pictures as cards, the current one in its box, and the navigator over them.
    class QListWidget* CartoesGaleria = nullptr;
    QLabel* ImagemGaleria = nullptr;
    bool m_galeriaLida = false;  // the cards show the current product's pictures
    class GraficoBarras* GraficoPrecos = nullptr;
    class GraficoBarras* GraficoEstoque = nullptr;
    // The grade and batch check when leaving their pages or closing (true: a difference to fix).
    bool ControlaLoteGrade_QTD();
    bool Controle_Alterado_incluido_Delete = false;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // The include, alter, delete, save and abandon buttons of a page of rows, toggled together.
    struct EdicaoLinha {
        QPushButton *incluir = nullptr, *alterar = nullptr, *excluir = nullptr, *salvar = nullptr, *abandonar = nullptr;
        QTableView* grade = nullptr;
        bool aberta = false;
        qint64 pk = 0;   // 0: an inclusion
        Decimal vista;   // the quantity when the alteration began
    };
    EdicaoLinha m_edGrade, m_edLote, m_edKit;
    void alternaLinha(EdicaoLinha& e, bool aberta, bool inclusao = true);
    // The grid's current row for an alteration (-1 after the warning).
    int linhaAAlterar(QTableView* grade);
    void montar();
    QWidget* paginaTabelaPreco();
    void carregarTabelaPreco();
    void gravarTabelaPreco(int linha);
    void teclaTabelaPreco(class QKeyEvent* k);
    bool m_carregandoTabelaPreco = false;
    QWidget* paginaPesquisa();
    QWidget* paginaCadastro();
    // the registry page's outline (paginaCadastro)
    void montarCampos(QWidget* p);
    void ligarCampos();
    // The manager's release of the stock typed in an alteration, when the station asks for one:
    // asked once for each value, on leaving the field or at the save, whichever comes first; a
    // refusal puts the stock back.
    bool estoqueLiberado();
    // A typed fiscal profile or supplier code, checked ("Código  não encontrado!" clears it);
    // false when refused.
    bool codigoConferido(const QString& coluna);
    void montarFoto(QWidget* p);
    QWidget* paginaKit();
    QWidget* paginaGrade();
    QWidget* paginaLote();
    void habilitaBotoes();
    // The search grid's columns: the registry's, captioned; the pharmacy's only for a pharmacy.
    void mostrarColunasGrade();
    // On the search page, the grid's highlighted product becomes the record (before F3 and F4).
    void carregarLinhaDaGrade();
    int m_ramo = 1;
    // The batch page as a serial-number page (firearms), when the product parameters say so.
    void AjustarModoArma();
    void habilitaComponentes(bool sim);
    void aplicaVasilhame();
    void gravarCampoPesquisaUsuario();
    QPushButton* pesquisaVasilhame = nullptr;
    void abrirPagina(int indice);
    void recalcular(const QString& campo, bool saiu);
    void recarregarPaginas();
    // A row's alteration refused for a quantity another station changed (or a row it deleted).
    void recusadaNaLinha(EdicaoLinha& e, const std::function<std::optional<Decimal>()>& atual, QLineEdit* qtd);
    // The gallery page: its cards, box and navigator added to the list of its rows.
    void montarGaleria();
    void carregarGaleria(qint64 codigo);
    void mostrarCartaoGaleria(int cartao);
    QVariant valorDoCampo(const QString& coluna) const;
    // The text a field shows for a value of its column; the decimals of a price or stock field.
    QString textoDoValor(const QString& coluna, const QVariant& valor) const;
    int casasDoCampo(const char* coluna) const;
    Decimal decimalDoCampo(const QString& coluna) const;
    bool tecla(int key);

    QSqlDatabase m_db;
    UFuncoesProdutos::ServicoEstoque m_estoque;
    cadastro::ParametrosCadastro m_param;
    std::map<QString, QWidget*> m_campos;
    QVariantMap m_carregado;
    QByteArray m_imagem;
    bool m_imagemMudou = false;
    QLabel* m_foto = nullptr;
    class QFormLayout* m_formas[3] = {nullptr, nullptr, nullptr};
    bool nFlagAlterar = false;
    QString CodProd;
    Decimal Estoque_ant;
    std::optional<Decimal> m_estoqueLiberado;  // the stock value a manager released
    bool m_liberandoEstoque = false;           // the release's dialog is open (it takes the focus)
    QString Justificativa;
    int m_paginaAnterior = 0;
    bool m_trocandoPagina = false;
    bool m_recalculando = false;
    std::unique_ptr<pesquisa::PesquisaAtrasada> m_atraso;
    std::vector<pesquisa::Coluna> m_colunas;
    std::vector<std::unique_ptr<Lista>> m_listas;
    class QEventLoop* m_laco = nullptr;  // the modal run's loop
    Lista* novaLista(QWidget* pai, const QStringList& editores, paginas_cadastro::Lista tipo,
                     std::function<QString(Lista&)> gravar);
};
