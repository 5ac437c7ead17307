#pragma once
// The goods receipt desk "Entrada de Produtos": the entries of the working period in a grid, and the
// actions on the current one (new, XML import, post, reverse, delete), each a call into the headless
// goods-receipt rules; questions and refusals go through the message host. The actions are also
// offered in the menus "Incluir" (F5) and "Opções" (F12), and each row has its delete button.

#include "products/entrada/lancamento.h"
#include "products/entrada/ui/frmentradaprodutos2.h"
#include "products/entrada/ui/frmentradaprodutos3.h"
#include "shell/principal/acesso/usuarios.h"

#include <QDate>
#include <QSqlDatabase>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QDateEdit;
class QDialog;
class QLineEdit;
class QPushButton;
class QTableView;
class QLabel;
class QMenu;
class RIDOzNFe;

namespace funcoes {
class EditorValor;
}

namespace Entrada {

class ModeloListaEntradas;
struct OpcoesImportacao;

// What the desk asks of the program: the XML file chosen (empty: none), the station's NF-e
// component (nullptr: not configured) and the import options of the station.
struct ServicosDesk {
    std::function<QString(QWidget* pai)> escolherXml = [](QWidget*) { return QString(); };
    std::function<RIDOzNFe*()> componenteNFe = [] { return static_cast<RIDOzNFe*>(nullptr); };
    std::function<OpcoesImportacao()> opcoesImportacao;
    // The label forms filled with a posted entry's items (empty: the desk offers no labels).
    std::function<void(int numero)> etiquetas;
    std::function<void(int numero)> etiquetasFolha;
    // The supplier look-up ("Pesquisa De Fornecedores"): the chosen code, nothing when cancelled.
    std::function<std::optional<int>(QWidget* pai)> pesquisarFornecedor;
    // The expense look-up ("Pesquisa De Despesas").
    std::function<std::optional<int>(QWidget* pai)> pesquisarDespesa;
    // The look-ups of the items and payment dialogs (empty: their own).
    PesquisaProdutoItem pesquisarProduto;
    PesquisaContaBanco pesquisarConta;
    // "Importar Chave": the access key typed (empty: cancelled) and the note of that key downloaded
    // from the national distribution into a folder, its file's path (unset: the desk offers no key import).
    std::function<QString(QWidget* pai)> pedirChave;
    std::function<QString(RIDOzNFe& nfe, const QString& chave, const QString& pasta)> baixarChave;
    // "Imprimir": the DANFE of an imported entry's stored XML on the station's print (unset: not offered).
    std::function<void(const QByteArray& xml)> imprimirDanfe;
    // "Manifestação do Destinatário" opened (unset: not offered).
    std::function<void()> manifestacao;
    // The manager's release of an imported note whose signature or authorisation is missing.
    std::function<bool()> liberarGerente = [] { return UFuncoesUsuarios::VerficaUsuarioGerente(); };
    // The entries look-up ("Pesquisa De Entradas"): the chosen number.
    std::function<std::optional<int>(QWidget* pai)> pesquisarEntrada;
    // Shows a window of the desk that is not modal (the weighings); tests take it instead.
    std::function<void(QWidget* janela)> mostrarJanela;
    // Shows the items or payment dialog of the entry (modal; tests drive it instead).
    std::function<void(QDialog& dialogo)> mostrarDialogo;
};

class TFrmEntradaProdutos : public QWidget {
    Q_OBJECT
public:
    TFrmEntradaProdutos(QSqlDatabase db, ContextoEntrada ctx, ConfiguracaoEntrada cfg, ServicosDesk servicos = {},
                        QWidget* parent = nullptr);

    // The entry of the current row (0: none).
    int NumeroAtual() const;
    void SelecionarNumero(int numero);
    void Reabrir();

    void Incluir();
    void ImportarXML();
    // The note of a typed access key downloaded, then imported as its XML file is.
    void ImportarChave();
    // The DANFE of the current entry's stored XML.
    void Imprimir();
    void AbrirManifestacao()
    {
        if (servicos_.manifestacao) servicos_.manifestacao();
    }
    void Lancar();
    void Estornar();
    void Excluir();
    void HabilitaBotoes();
    // The items dialog of the current entry, then its totals; the payment dialog.
    void Produtos();
    void Pagtos();
    void PesquisarFornecedor();
    // F6 outside the code fields: an entry looked up, the list moved to it.
    void PesquisarEntrada();
    // F10: the weighings of the current entry.
    void Pesagens();
    void PesquisarDespesa();
    // F5 and F12: the "Incluir" and "Opções" menus dropped under their buttons.
    void AbrirMenuIncluir();
    void AbrirMenuOpcoes();

private:
    // The two menus of the top buttons: each item runs the desk's action (the keys stay the desk's own).
    void montarMenus();
    // Each row's "Ações" button: the row chosen, then deleted as Excluir does.
    void colocarBotoesAcoes();
    // A supplier's XML file imported: checks, release, review of its items, then the items dialog.
    void importarArquivoXml(const QString& arquivo);
    void mostrarEntradas(const std::vector<int>& numeros);
    // The header fields of the current entry, shown and written as they are left.
    void carregarCabecalho();
    void gravarDocumento();
    void gravarEmissao();
    // A registry code typed in the header: its name written beside it, an unknown code said and
    // cleared, the cursor back in the field.
    void gravarCodigo(const QString& tabela, const QString& coluna, const QString& colunaNome, QLineEdit* campo,
                      int atual);
    void gravarFornecedor();
    void gravarDespesa();
    // A charge of the header typed (discount, freight, other expenses, carrier): the totals follow.
    void gravarEncargo(size_t i);
    // What the focused header field holds and has not saved yet (a shortcut acts without moving the focus).
    void gravarCampoEmEdicao();

    // Runs an action: a refusal is shown as a warning, anything else as an error; the list is read again.
    void executar(const std::function<void()>& acao);

    QSqlDatabase db_;
    ContextoEntrada ctx_;
    ConfiguracaoEntrada cfg_;
    ServicosDesk servicos_;
    QDateEdit* ini_;
    QDateEdit* fim_;
    QTableView* grade_;
    ModeloListaEntradas* modelo_;
    QPushButton* incluir_;
    QPushButton* opcoes_;
    QMenu* menuIncluir_ = nullptr;
    QMenu* menuOpcoes_ = nullptr;
    QPushButton* importar_;
    QPushButton* lancar_;
    QPushButton* estornar_;
    QPushButton* excluir_;
    QPushButton* produtos_;
    QPushButton* pagtos_;
    QLineEdit* documento_;
    QDateEdit* emissao_;
    QLineEdit* fornecedor_;
    QLabel* nomeFornecedor_;
    QLineEdit* despesa_;
    QLabel* nomeDespesa_;
    QLabel* totais_;
    std::vector<funcoes::EditorValor*> encargos_;
    QLabel* status_;
    Cabecalho atual_;
    bool carregando_ = false;
};

}  // namespace Entrada
