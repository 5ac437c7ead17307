#pragma once
// The editing model of one workshop order behind the entry screen: a new order in the station's
// work tables, or a posted one reopened in its own rows (os1 to os_anexos, each new row with its
// number). Lines are looked up, priced by the station's rounding mode and checked against stock
// (questions through the interlocutor the screen gives); the header totals come from the lines, by the database.
// Attachments are kept whole in the database under their bare name and opened from the data folder.

#include "orders/budgets/finalizacao_orcamento.h"
#include "orders/service/lancamento_os.h"
#include "orders/service/tabelas_os.h"
#include "platform/currency.h"
#include "platform/decimal.h"
#include "platform/interlocutor.h"
#include "platform/pg/pgdireto.h"
#include "shell/funcoes_sql.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace UFuncoesGerais {
struct ProdutoVenda;
}

namespace orders::servico {

inline const QString kPastaAnexos = QStringLiteral("Anexos Ordem Servico");
// The settings group and key of the largest attachment (MiB).
inline const QString kGrupoAnexos = QStringLiteral("Ordem de Serviço");
inline const QString kChaveTamanhoAnexo = QStringLiteral("TamanhoMaximoAnexoMB");
constexpr int kTamanhoAnexoPadraoMB = 20;

struct InicioOs {
    QString usuario;
    QString defeito, equipamentos;  // the station's proposals
    int vendedorCaixa = 0;
};

class EdicaoOs {
public:
    EdicaoOs(QSqlDatabase db, int estacao, int numeroReaberto = 0);

    bool Nova() const { return numero_ == 0; }
    int Numero() const { return numero_; }
    const QString& Tabela(TabelaOs t) const { return tabelas_.at(t); }
    const ConfigOs& Config() const { return cfg_; }
    // Whom the unit tells its refusals and asks its questions (the program's boxes unless given).
    void usarInterlocutor(platform::Interlocutor& i) { quem_ = &i; }
    platform::Interlocutor& interlocutor() const { return *quem_; }

    // A new order: the work tables emptied and the header written with the proposals.
    void Iniciar(const InicioOs& inicio);

    // A new line of the page (quantity 1); its key.
    int IncluirProduto();
    int IncluirServico();
    int IncluirAnexo();
    // The row `pk` of the table deleted after the question; false when there is none or on No.
    bool Excluir(TabelaOs tabela, int pk);

    // A typed product code (or quantity * code, or reference): the line filled; false with
    // "Código não encontrado!" and the line cleared.
    bool DefinirProduto(int pk, const QString& texto);
    // The quantity with the stock questions: more than the stock, No: totals cleared; no stock, No:
    // the line emptied. False when the line was changed by a refusal.
    bool DefinirQtdProduto(int pk, Decimal qtd);
    void DefinirPrecoProduto(int pk, bool vista, Currency preco);
    void DefinirNomeProduto(int pk, const QString& nome);
    bool DefinirServico(int pk, const QString& codigo);
    void DefinirNomeServico(int pk, const QString& nome);
    void DefinirDescricaoAnexo(int pk, const QString& descricao);
    void DefinirQtdServico(int pk, Decimal qtd);
    void DefinirValorServico(int pk, Currency valor);
    // The same from the figure typed in the cell, rounded to cents: one its column cannot hold (a
    // barcode read into the price, even one past what a money value holds) is refused naming its field.
    void DefinirPrecoDigitado(int pk, bool vista, const Decimal& digitado);
    void DefinirValorServicoDigitado(int pk, const Decimal& digitado);
    // The budget import. First the manager's release when the budgets ask for a password (logged);
    // false when refused.
    bool LiberarImportacaoOrcamento();
    // The open budgets the order may import on the day: its customer's, every customer's without one.
    std::vector<orcamentos::ResumoOrcamento> OrcamentosParaImportar(const QDate& hoje) const;
    // Budget `orcamento` brought in: the customer and the seller taken (asked when the order has
    // others), then, each after its question, the products at the budget's prices and quantities
    // (a kit line priced by the product look-up) and the services, each line keeping its budget
    // row. Refused ("não está em aberto") unless it is one of OrcamentosParaImportar. The number
    // of lines brought. The budget is not changed. Every question comes before the writing, which
    // is whole or nothing; a commit whose answer was lost is looked for, and with the connection not
    // made again the uncertainty is told and -1 returned (the screen is not read over the fallen
    // connection): pulled again, that budget's earlier pull is looked for first and, found written,
    // told (MensagemOrcamentoJaPuxado) with nothing written twice.
    int ImportarOrcamento(int orcamento, const QDate& hoje);

    // A technician on the service line `os3pk`: "Mecânico não Selecionado!", "Comissão não
    // adicionada!", "O Mecânico já foi adicionado a este serviço!", "Código não encontrado!".
    bool AdicionarMecanico(int os3pk, const QString& codigo, const QString& comissao);
    bool RemoverMecanico(int pk);

    // The file's bytes and bare name into the attachment row; refused above the settings' size.
    bool Anexar(int pk, const QString& caminho);
    // The stored file written under the data folder's kPastaAnexos by its bare name and handed to the
    // desktop to open (never run by the program); the path written, empty when the row has none.
    QString AbrirAnexo(int pk);

    // The header totals from the lines.
    void Totalizar();

    // Header fields the screen writes (the column names are the program's own).
    void GravarCabecalho(const QString& coluna, const std::optional<QString>& valor);
    // The header's columns as texts (lower-case names; NULL as empty).
    std::map<QString, QString> Cabecalho() const;
    // The rows of a page: the key then the columns given, in key order; technicians of one line.
    std::vector<std::pair<int, QStringList>> Linhas(TabelaOs tabela, const QStringList& colunas, int os3pk = 0) const;

    // A typed customer or seller code: the name written (the customer's also decides whether the
    // name may be typed: code 0); false with "Código não encontrado!" and both cleared.
    bool DefinirCliente(const QString& codigo);
    bool DefinirVendedor(const QString& codigo);
    // The debt face of the order's customer on `hoje` (1 to 4; 0 none: the station does not show
    // it, no customer, or the debt is past the fourth threshold).
    int FaceDebitoCliente(const QDate& hoje) const;
    // A typed plate: a registered vehicle gives its code, km, model and fleet (and its customer to an
    // order without one); an unknown one is kept on Yes to "Veiculo não encontrado!\rDeseja
    // Continuar?" (the posting offers to register it), cleared on No. Empty: the vehicle cleared.
    bool DefinirPlaca(const QString& placa);
    // A typed fleet code: the same as a plate, the vehicle's plate taken too; an unknown one asked
    // the same and, on No, cleared with the plate.
    bool DefinirFrota(const QString& frota);
    // The order's technician: its name from the registry; "Código não encontrado!" and both cleared.
    bool DefinirMecanico(const QString& codigo);
    // "Cobrar Pelo Serviço": 'S' empties the reason, 'N' keeps the one typed.
    void DefinirCobranca(bool cobrar, const QString& motivo);

    enum class Fim { FaltaMecanico, FaltaCliente, FaltaVendedor, Descartado, Lancado, Salvo, Recusado };
    // The finish: the checks, the advance asked (`adiantamento` gets the current cash and card and
    // gives the new ones, or nullopt for none), the empty lines dropped; a new order asked
    // "Confirma a Ordem de Serviço?" and posted (No: discarded), a reopened one saved with its advance.
    using PerguntaAdiantamento = std::function<std::optional<std::pair<Currency, Currency>>(Currency, Currency)>;
    Fim Finalizar(const PerguntaAdiantamento& adiantamento, const SessaoOs& sessao, int* numero = nullptr);

private:
    bool definirVeiculo(const QString& coluna, const QString& texto);
    bool definirCadastro(const QString& tabela, const QString& campo, const QString& codigo, int tamanhoNome);
    void recalcularProduto(int pk, bool vista, bool prazo);
    // A looked-up product written into the product line `pk` (a line cleared meanwhile at another
    // station taken as a new one); the line's key.
    int gravarProduto(int pk, const UFuncoesGerais::ProdutoVenda& p);
    // A figure typed into a line deleted meanwhile (at another station): said, false.
    bool linhaExcluida();
    // Whether the typed figure (a quantity, a price: first true for the cash one) and the line's
    // totals it makes fit their columns; the first that does not is told naming the field.
    bool produtoCabe(int pk, std::optional<Decimal> qtd, std::optional<std::pair<bool, Currency>> preco);
    bool servicoCabe(int pk, std::optional<Decimal> qtd, std::optional<Currency> valor);
    void recalcularServico(int pk);
    QString filtroNumero() const;
    // Every write of the order goes through these (a reopened one refused once sold elsewhere).
    void escrita(const std::function<void()>& fn);
    pgdireto::Resultado escrever(const QString& sql, const std::vector<pgdireto::Valor>& p = {});

    QSqlDatabase db_;
    int estacao_;
    int numero_;
    ConfigOs cfg_;
    std::vector<QString> tabelas_;
    platform::Interlocutor* quem_ = &platform::caixas();
    // The budget pull whose outcome is not known, by its transaction's number.
    struct OrcamentoIncerto {
        int orcamento = 0;
        QString transacao;
    };
    std::optional<OrcamentoIncerto> incerta_;
};

// What a budget pull whose commit's answer was lost tells (the order's number, 0 for a new order).
funcoes::Incerteza IncertezaImportacaoOrcamento(int orcamento, int numeroOs);
// The pull again of a budget whose earlier pull, of an unknown outcome, was found written.
QString MensagemOrcamentoJaPuxado(int orcamento);

// The lines of a budget as the import's picker shows them: products then services, each as code,
// name, quantity, unit, cash and instalment unit price, cash and instalment total.
std::vector<QStringList> LinhasOrcamentoParaImportar(QSqlDatabase db, int orcamento);

// The line rule of the station: quantity × price to the cent ('A' halves to the even cent, 'T'
// truncated); nullopt for any other mode (the total stays as it is).
std::optional<Currency> TotalLinha(Decimal qtd, Currency preco, const QString& modo);

// The vehicles of a customer for the vehicle look-up (plate, code, model, fleet), the customer bound.
struct VeiculoCliente {
    QString placa;
    int codigo = 0;
    QString modelo, frota;
};
std::vector<VeiculoCliente> VeiculosDoCliente(QSqlDatabase db, int codigoCliente);

// The entry screen on another order: a card may not load while it holds one.
// "A tela de inclusão está com a ordem de serviço nº N aberta. Finalize-a ou feche a tela antes."
QString MensagemTelaOcupada(int numeroAberto);

}  // namespace orders::servico
